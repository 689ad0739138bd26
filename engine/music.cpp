// The music track: opening, the per-frame start and loop, volume, pause and resume.
//
// The loop is seen by the position: once a track has played to its end its position reads its
// duration. A track whose length is unknown loops when its playback has ended.
#include "engine/music.h"

#include "core/paths.h"
#include "engine/math.h"
#include "platform/audio.h"

Single MusicDuration = 0;

namespace {
std::function<void(const MusicCall&)> Recorder;

void Record(MusicCall::Kind kind, const std::string& file = {}, Long volume = 0) {
  if (!Recorder) return;
  MusicCall call;
  call.kind = kind;
  call.file = file;
  call.volume = volume;
  Recorder(call);
}
}  // namespace

void SetMusicRecorder(std::function<void(const MusicCall&)> recorder) { Recorder = std::move(recorder); }

bool PlayMusic(const std::string& fileName) {
  Record(MusicCall::Play, fileName);
  CloseMusic();
  if (!OpenMusicTrack(MusicPath + fileName)) return false;
  if (!SetMusicVolume(MCIVolume)) return false;
  if (!SeekMusicTrack(0)) return false;
  double duration = 0;
  if (!ReadMusicTrackDuration(duration)) return false;
  MusicDuration = static_cast<Single>(duration);
  return true;
}

bool UpdateMusic(Single restartFraction, Single endFraction) {
  double position = 0;
  if (!ReadMusicTrackPosition(position)) return false;
  // With an unknown length the end test would hold in every frame and restart the track.
  bool atEnd = MusicDuration > 0
                   ? static_cast<Single>(static_cast<double>(MusicDuration) * endFraction) <= static_cast<Single>(position)
                   : MusicTrackEnded();
  if (atEnd) return SeekMusicTrack(static_cast<double>(MusicDuration) * restartFraction) && RunMusicTrack();
  // Position 0: opened by PlayMusic and not yet running.
  if (position == 0) return RunMusicTrack();
  return true;
}

bool SetMusicVolume(Long volume) {
  Record(MusicCall::Volume, {}, volume);
  if (!MusicTrackOpen()) return true;
  // Above 100 the curve would amplify, which the platform cannot; below 0 it would fall off it.
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  Single x = static_cast<Single>(1 + volume * 0.09);
  return SetMusicTrackVolume(RoundLong(static_cast<double>(LogN(x, 10)) * 4000 - 4000));
}

void PauseMusic() {
  Record(MusicCall::Pause);
  StopMusicTrack();
}

void ResumeMusic() {
  Record(MusicCall::Resume);
  RunMusicTrack();
}

void CloseMusic() { CloseMusicTrack(); }

void ResetMusicState() {
  Recorder = nullptr;
  CloseMusic();
  MusicDuration = 0;
}
