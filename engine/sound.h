// The 24 sound effects, played by number (SoundId) from any module.
//
// Each effect has exactly one buffer, so at most one instance of an effect plays at a time:
// playing it again restarts it. Volumes are hundredths of a decibel: 0 full, -4000 the quietest
// the volume curve sets (still audible). A pan runs from -10000 (full left) to 10000 (full right).
#pragma once

#include <functional>
#include <string>

#include "core/settings.h"
#include "core/types.h"

enum SoundId : Integer {
  SoundBeep = 1,
  SoundFail,
  SoundExplode01,
  SoundExplode02,
  SoundExplode03,
  SoundExplode04,
  SoundShield,
  SoundHull,
  SoundBolt01,
  SoundBolt02,
  SoundBolt03,
  SoundBolt04,
  SoundBolt05,
  SoundBeam01,
  SoundBeam02,
  SoundMissile,
  SoundTorpedo,
  SoundDrone,
  SoundJump,
  SoundFTL,
  SoundEMP,
  SoundGravWell,
  SoundTesseract,
  SoundMine,
};
constexpr Integer kSoundCount = 24;
// The file of each effect in the Sound folder, by id, without ".wav"; element 0 is empty.
extern const char* const SoundFileNames[kSoundCount + 1];

extern List<Single> SoundLevels;   // each effect's own level 0 .. 1 (all load with 1)
extern List<Long> SoundVolumes;    // each effect's volume, recomputed by SetSoundVolume
extern List<Long> SoundPans;       // the pan each effect last played with, after ChannelDir
extern Single SoundMasterLevel;    // the last volume given to SetSoundVolume / 100

// Settings read here (SFXVolume: effects volume 0 .. 100 applied at start-up; ChannelDir:
// multiplies every pan, 1 keeps it, -1 mirrors, 0 centres) are declared with the settings.

bool InitSound();            // writes "DSLog.txt"; false after its failure report (the caller ends)
void ShutdownSound();
// Loads one effect from Sound/<name>.wav with its level in percent; false when it cannot.
bool LoadWave(Integer index, const std::string& name, Integer level);
// Plays an effect from its start, once or looping; ids outside 1 .. 24 do nothing.
void PlaySound(Integer wave, Long pan, VBool looping);
void StopSound(Integer wave);
// Sets the master volume 0 .. 100 and applies every effect's volume at once.
void SetSoundVolume(Integer volume);

// Test seam: every PlaySound and StopSound is reported here (then done) while a recorder is set,
// an id that is then ignored included.
struct SoundCall {
  enum Kind { Play, Stop } kind = Play;
  Integer id = 0;
  Long pan = 0;            // as the caller gave it (PlaySound), before ChannelDir
  Long volume = 0;         // the effect's volume in hundredths of a dB; 0 for an ignored id
  VBool looping = kFalse;  // PlaySound's flag
  bool ignored = false;    // no effect has this id: nothing is played or stopped
};
void SetSoundRecorder(std::function<void(const SoundCall&)> recorder);  // nullptr stops

// Tests: the sound system closed and its tables empty, as before the start-up; no recorder.
void ResetSoundState();
