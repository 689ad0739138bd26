// The audio device, the effect buffers and the music track on SDL2_mixer.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <vector>

#include "platform/files.h"
#include "platform/window_internal.h"

namespace {
bool audioOpen = false;
// The id is also the mixer channel the sound plays on, so a sound has one voice, and stopping or
// adjusting it needs no lookup of a channel.
std::vector<Mix_Chunk*> soundBuffers;  // by sound id; element 0 unused

// The music track as the game sees it: opened (not yet run, or rewound after its end), running
// (playing or played to its end) or stopped (paused where it was).
enum class TrackState { Opened, Running, Stopped };
struct MusicTrackRec {
  Mix_Music* music = nullptr;
  TrackState state = TrackState::Opened;
  double startPosition = 0;  // where the next run of an opened track begins
  double duration = 0;       // 0 when unknown
  std::string bytes;         // the file, which the mixer decodes from while the track is open
};
MusicTrackRec track;

// Gives null for an id out of range and for a gap left by resizing, so callers can use it as their
// only guard.
Mix_Chunk* BufferOf(int id) {
  if (id < 1 || id >= static_cast<int>(soundBuffers.size())) return nullptr;
  return soundBuffers[static_cast<size_t>(id)];
}

// A level 0 .. full of an attenuation in hundredths of a decibel.
double LevelOf(Long hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }
}  // namespace

int MixerVolume(Long hundredthsDb) {
  // Positive values would amplify, so they count as 0. An attenuation of -600 gives a level of
  // about 0.501 and a volume of 64 out of 128.
  if (hundredthsDb > 0) hundredthsDb = 0;
  return RoundLong(MIX_MAX_VOLUME * LevelOf(hundredthsDb));
}

void MixerPanning(Long pan, uint8_t& left, uint8_t& right) {
  if (pan > 10000) pan = 10000;
  if (pan < -10000) pan = -10000;
  // Only the side away from the pan is lowered; the other stays at 255. A pan of 600 gives left
  // 128 and right 255.
  left = right = 255;
  if (pan > 0) left = static_cast<uint8_t>(RoundLong(255 * LevelOf(-pan)));
  if (pan < 0) right = static_cast<uint8_t>(RoundLong(255 * LevelOf(pan)));
}

bool OpenAudioDevice() {
  if (audioOpen) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // Without an MP3 decoder the music stays silent; the effects do not need it.
  Mix_Init(MIX_INIT_MP3);
  // On failure the steps already taken are undone in reverse, so a later call can start over.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  audioOpen = true;
  return true;
}

// Attaches nothing: it only reports whether the game window exists.
bool AttachAudioToWindow() { return GameWindowHandle() != nullptr; }

bool ReserveSoundChannels(int highestId) {
  if (!audioOpen) return false;
  // Channels count from 0 and ids from 1, so the highest id needs one channel more than its
  // number.
  return Mix_AllocateChannels(highestId + 1) == highestId + 1;
}

void CloseAudioDevice() {
  if (!audioOpen) return;
  // Music and chunks are freed while the mixer is still open. The flag falls last because
  // ReleaseSoundBuffers reads it to decide whether to halt the channels.
  CloseMusicTrack();
  ReleaseSoundBuffers();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioOpen = false;
}

bool LoadSoundBuffer(int id, const std::string& path) {
  if (!audioOpen || id < 1) return false;
  std::string bytes;
  if (!ReadWholeFile(path, bytes, FileKind::Sound)) return false;
  // The chunk holds its own decoded samples, so the local bytes may go when the function returns.
  // A failed load leaves the earlier sound of this id in place.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return false;
  if (id >= static_cast<int>(soundBuffers.size())) soundBuffers.resize(static_cast<size_t>(id) + 1, nullptr);
  if (Mix_Chunk* old = soundBuffers[static_cast<size_t>(id)]) {
    // A playing channel reads from its chunk, so it is stopped before the chunk is freed.
    Mix_HaltChannel(id);
    Mix_FreeChunk(old);
  }
  soundBuffers[static_cast<size_t>(id)] = chunk;
  return true;
}

void ReleaseSoundBuffers() {
  if (audioOpen) Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : soundBuffers)
    if (chunk) Mix_FreeChunk(chunk);
  soundBuffers.clear();
}

void SetSoundBufferVolume(int id, Long hundredthsDb) {
  if (BufferOf(id)) Mix_Volume(id, MixerVolume(hundredthsDb));
}

void SetSoundBufferPan(int id, Long pan) {
  if (!BufferOf(id)) return;
  uint8_t left = 255, right = 255;
  MixerPanning(pan, left, right);
  Mix_SetPanning(id, left, right);
}

void StartSoundBuffer(int id, bool looping) {
  // Starting a sound that is still playing restarts it, as it has just the one channel. The loop
  // count -1 repeats until stopped, 0 plays once.
  if (Mix_Chunk* chunk = BufferOf(id)) Mix_PlayChannel(id, chunk, looping ? -1 : 0);
}

void StopSoundBuffer(int id) {
  if (BufferOf(id)) Mix_HaltChannel(id);
}

bool OpenMusicTrack(const std::string& path) {
  // The old track is closed first, so it is gone even when the new one fails to open.
  CloseMusicTrack();
  if (!audioOpen) return false;
  std::string bytes;
  if (!ReadWholeFile(path, bytes, FileKind::Music)) return false;
  track = MusicTrackRec{};
  // The bytes move to their final place before the mixer gets a pointer to them; they must not be
  // changed or moved until the music is freed.
  track.bytes = std::move(bytes);
  Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(track.bytes.data(), static_cast<int>(track.bytes.size())), 1);
  if (!music) {
    track = MusicTrackRec{};
    return false;
  }
  track.music = music;
  double duration = Mix_MusicDuration(music);
  track.duration = duration > 0 ? duration : 0;
  return true;
}

bool MusicTrackOpen() { return track.music != nullptr; }

void CloseMusicTrack() {
  if (!track.music) return;
  Mix_HaltMusic();
  Mix_FreeMusic(track.music);
  // Comes after the music is freed, because this also releases the bytes it decodes from.
  track = MusicTrackRec{};
}

bool RunMusicTrack() {
  if (!track.music) return false;
  if (track.state == TrackState::Running) return true;
  if (track.state == TrackState::Stopped) {
    // Paused music still counts as playing to the mixer. If the track had already ended, nothing
    // resumes and it needs a seek before it can play again.
    if (Mix_PlayingMusic()) Mix_ResumeMusic();
    track.state = TrackState::Running;
    return true;
  }
  // Mix_PlayMusic takes no start position, so a fade-in of 0 ms serves for a start further in.
  int result = track.startPosition > 0 ? Mix_FadeInMusicPos(track.music, 0, 0, track.startPosition)
                                       : Mix_PlayMusic(track.music, 0);
  if (result != 0) return false;
  track.state = TrackState::Running;
  return true;
}

bool StopMusicTrack() {
  if (!track.music) return false;
  if (track.state == TrackState::Running) {
    if (Mix_PlayingMusic()) Mix_PauseMusic();
    track.state = TrackState::Stopped;
  }
  return true;
}

bool ReadMusicTrackPosition(double& seconds) {
  if (!track.music) return false;
  if (track.state == TrackState::Opened) {
    seconds = track.startPosition;
    return true;
  }
  if (!Mix_PlayingMusic()) {
    // A track that has run out reports its full length, or 0 if the duration is unknown.
    seconds = track.duration;
    return true;
  }
  double position = Mix_GetMusicPosition(track.music);
  if (position < 0) return false;
  seconds = position;
  return true;
}

bool SeekMusicTrack(double seconds) {
  if (!track.music) return false;
  // Running or paused music is moved in place and keeps its state.
  if (track.state != TrackState::Opened && Mix_PlayingMusic()) return Mix_SetMusicPosition(seconds) == 0;
  // Not playing (never run, or at its end): the next run begins here.
  track.state = TrackState::Opened;
  track.startPosition = seconds;
  return true;
}

bool ReadMusicTrackDuration(double& seconds) {
  if (!track.music) return false;
  seconds = track.duration;
  return true;
}

bool MusicTrackEnded() {
  // An opened track is not playing either, so it is ruled out by its state; a paused one still
  // counts as playing and has not ended.
  return track.music && track.state != TrackState::Opened && !Mix_PlayingMusic();
}

bool SetMusicTrackVolume(Long hundredthsDb) {
  if (!track.music) return false;
  Mix_VolumeMusic(MixerVolume(hundredthsDb));
  return true;
}
