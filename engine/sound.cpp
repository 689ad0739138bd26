// The sound start-up with its log "DSLog.txt", the volume curve and playing the effects.
//
// The volume curve maps a level 0 .. 1 to log10(1 + 9 x level) x 4000 - 4000 hundredths of a
// decibel: 0 gives -4000, 0.75 gives -443, 1 gives 0.
#include "engine/sound.h"

#include "core/log.h"
#include "core/paths.h"
#include "engine/math.h"
#include "platform/audio.h"
#include "platform/system.h"

const char* const SoundFileNames[kSoundCount + 1] = {
    "",          "Beep",    "Fail",    "Explode01", "Explode02", "Explode03", "Explode04",
    "Shield",    "Hull",    "Bolt01",  "Bolt02",    "Bolt03",    "Bolt04",    "Bolt05",
    "Beam01",    "Beam02",  "Missile", "Torpedo",   "Drone",     "Jump",      "FTL",
    "EMP",       "GravWell", "Tesseract", "Mine",
};

List<Single> SoundLevels;
List<Long> SoundVolumes;
List<Long> SoundPans;
Single SoundMasterLevel = 0;

namespace {
StartupLog soundLog;
std::string SoundStep;

// Writes the step's line when it succeeded; a failure is written by the failure report.
bool RunStep(const std::string& text, bool (*work)()) {
  SoundStep = text;
  if (!work()) return false;
  WriteLogLine(soundLog, SoundStep + "OK");
  return true;
}

bool ReportSoundFailure() {
  WriteLogLine(soundLog, SoundStep + "FAILED");
  ShowMessageBox("Kalvyn", "Unable to initialize DirectSound playback, See DSLog.txt in data folder for more details");
  CloseStartupLog(soundLog);
  return false;
}

bool ValidSoundId(Integer wave) { return wave >= 1 && wave <= kSoundCount && wave <= SoundLevels.Upper(); }

std::function<void(const SoundCall&)> Recorder;

void Record(SoundCall::Kind kind, Integer wave, Long pan, VBool looping) {
  SoundCall call;
  call.kind = kind;
  call.id = wave;
  call.pan = pan;
  call.ignored = !ValidSoundId(wave);
  call.volume = call.ignored ? 0 : SoundVolumes[wave];
  call.looping = looping;
  Recorder(call);
}
}  // namespace

void SetSoundRecorder(std::function<void(const SoundCall&)> recorder) { Recorder = std::move(recorder); }

bool InitSound() {
  OpenStartupLog(soundLog, DataPath + "Logs/DSLog.txt");
  WriteLogLine(soundLog, "***Initializing Direct Sound***");
  if (!RunStep("create direct sound object...", OpenAudioDevice)) return ReportSoundFailure();
  if (!RunStep("set co-operative level...", AttachAudioToWindow)) return ReportSoundFailure();
  if (!RunStep("initializing sound buffer ...", [] { return ReserveSoundChannels(kSoundCount); }))
    return ReportSoundFailure();
  // The mixer converts every effect to the device's format as it loads it, so there is no
  // buffer format of our own to fill.
  RunStep("initializing wave buffer ...", [] { return true; });
  WriteLogLine(soundLog, "");
  WriteLogLine(soundLog, "***Initializing Wave Files***");
  ReleaseSoundBuffers();
  SoundLevels.Clear();
  SoundVolumes.Clear();
  SoundPans.Clear();
  for (Integer id = 1; id <= kSoundCount; ++id)
    if (!LoadWave(id, SoundFileNames[id], 100)) return ReportSoundFailure();
  WriteLogLine(soundLog, "");
  RunStep("initializing volume controls ...", [] {
    SetSoundVolume(SFXVolume);
    return true;
  });
  WriteLogLine(soundLog, "");
  WriteLogLine(soundLog, "Sound engine initialized OK");
  CloseStartupLog(soundLog);
  return true;
}

void ResetSoundState() {
  Recorder = nullptr;
  ShutdownSound();
  SoundMasterLevel = 0;
  CloseStartupLog(soundLog);
}

void ShutdownSound() {
  ReleaseSoundBuffers();
  SoundLevels.Clear();
  SoundVolumes.Clear();
  SoundPans.Clear();
  CloseAudioDevice();
}

bool LoadWave(Integer index, const std::string& name, Integer level) {
  SoundStep = "loading wav " + name + "...";
  if (index < 1) return false;
  if (index > SoundLevels.Upper()) {
    SoundLevels.Resize(index);
    SoundVolumes.Resize(index);
    SoundPans.Resize(index);
  }
  if (!LoadSoundBuffer(index, SoundPath + name + ".wav")) return false;
  double fraction = level * 0.01;
  SoundLevels[index] = static_cast<Single>(fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction));
  WriteLogLine(soundLog, SoundStep + "OK");
  return true;
}

void SetSoundVolume(Integer volume) {
  // Above 100 the curve would amplify, which the platform cannot; below 0 it would fall off it.
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  SoundMasterLevel = static_cast<Single>(volume * 0.01);
  for (Long id = 1; id <= SoundLevels.Upper(); ++id) {
    Single x = static_cast<Single>(static_cast<double>(SoundMasterLevel) * SoundLevels[id] * 9 + 1);
    SoundVolumes[id] = RoundLong(static_cast<double>(LogN(x, 10)) * 4000 - 4000);
    SetSoundBufferVolume(id, SoundVolumes[id]);
  }
}

void PlaySound(Integer wave, Long pan, VBool looping) {
  if (Recorder) Record(SoundCall::Play, wave, pan, looping);
  if (!ValidSoundId(wave)) return;
  StopSoundBuffer(wave);  // a replay restarts the effect's one buffer
  SetSoundBufferVolume(wave, SoundVolumes[wave]);
  int64_t turned = static_cast<int64_t>(ChannelDir) * pan;
  SoundPans[wave] = static_cast<Long>(turned > 10000 ? 10000 : (turned < -10000 ? -10000 : turned));
  SetSoundBufferPan(wave, SoundPans[wave]);
  StartSoundBuffer(wave, looping != 0);
}

void StopSound(Integer wave) {
  if (Recorder) Record(SoundCall::Stop, wave, 0, kFalse);
  if (!ValidSoundId(wave)) return;
  StopSoundBuffer(wave);
}
