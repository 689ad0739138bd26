// Sound effects and music on SDL2_mixer.
//
// Effects: one mixer channel per sound id, holding that id's one decoded buffer, so playing an
// id again halts and restarts it. Volumes are hundredths of a decibel (0 full, negative quieter);
// a pan is hundredths of a decibel taken off the opposite side (-10000 full left .. 10000 full
// right).
//
// Music: one track at a time, opened without playing; it plays only when run. Its position
// reads the track's duration once playback has come to its end, so a loop is seen by testing
// the position (or MusicTrackEnded when the duration is unknown).
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

// Mixer volume 0 .. 128 of a volume in hundredths of a decibel (0 or below).
int MixerVolume(Long hundredthsDb);
// Mixer panning levels 0 .. 255 of a pan; the pan is clamped to -10000 .. 10000.
void MixerPanning(Long pan, uint8_t& left, uint8_t& right);

// The audio device: opened once by the sound start-up, closed by its shutdown.
bool OpenAudioDevice();
bool AttachAudioToWindow();               // the game window must exist
bool ReserveSoundChannels(int highestId);  // one channel per sound id 1 .. highestId
void CloseAudioDevice();                  // closes the music and every buffer too

// Effect buffers by sound id (1 or more). Sound and music files are read under their caps
// (platform/files.h); anything else fails the load.
bool LoadSoundBuffer(int id, const std::string& path);
void ReleaseSoundBuffers();
void SetSoundBufferVolume(int id, Long hundredthsDb);
void SetSoundBufferPan(int id, Long pan);
void StartSoundBuffer(int id, bool looping);
void StopSoundBuffer(int id);             // halts; the next start plays from the beginning

// The music track. Every call answers false when there is no track or the mixer refuses.
bool OpenMusicTrack(const std::string& path);  // loaded, position 0, not playing
bool MusicTrackOpen();
void CloseMusicTrack();
bool RunMusicTrack();                     // plays from the set position, or continues a stopped one
bool StopMusicTrack();                    // stops where it is (run continues it)
bool ReadMusicTrackPosition(double& seconds);
bool SeekMusicTrack(double seconds);
bool ReadMusicTrackDuration(double& seconds);  // 0 when the track does not tell its length
bool MusicTrackEnded();                   // it was run and has played to its end
bool SetMusicTrackVolume(Long hundredthsDb);
