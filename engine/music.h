// MP3 music: one track at a time from the Music folder, looped while it stays the current one.
//
// Music is never essential: every failure only turns a call's result to false, and nothing is
// shown or logged. A track opened by PlayMusic stays silent until the next UpdateMusic runs it.
#pragma once

#include <functional>
#include <string>

#include "core/settings.h"
#include "core/types.h"

extern Single MusicDuration;  // length of the current track in seconds; 0 when unknown

// The music volume setting MCIVolume (0 .. 100) is declared with the settings.

// Closes the current track and opens Music/<fileName>, ready to start from its beginning.
bool PlayMusic(const std::string& fileName);
// Once a frame: starts a freshly opened track and loops the current one at its end.
bool UpdateMusic(Single restartFraction, Single endFraction);
// Volume 0 .. 100 -> log10(1 + 0.09 x volume) x 4000 - 4000 hundredths of a decibel.
bool SetMusicVolume(Long volume);
void PauseMusic();
void ResumeMusic();
void CloseMusic();

// Test seam: PlayMusic, SetMusicVolume, PauseMusic and ResumeMusic report here (then act) while a
// recorder is set, whether or not the call then succeeds.
struct MusicCall {
  enum Kind { Play, Volume, Pause, Resume } kind = Play;
  std::string file;  // Play: the file name as given, in the Music folder
  Long volume = 0;   // Volume: the setting 0 .. 100 as given
};
void SetMusicRecorder(std::function<void(const MusicCall&)> recorder);  // nullptr stops

// Tests: no track, as before the first PlayMusic; no recorder.
void ResetMusicState();
