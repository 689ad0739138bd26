// The sound start-up log, the volume curve, the pan and replaying an effect.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>

#include "audio_fixture.h"
#include "platform/audio.h"

namespace {
std::string LogHeader() {
  return "***Initializing Direct Sound***\r\n"
         "create direct sound object...OK\r\n"
         "set co-operative level...OK\r\n"
         "initializing sound buffer ...OK\r\n"
         "initializing wave buffer ...OK\r\n"
         "\r\n"
         "***Initializing Wave Files***\r\n";
}

// Indexed directly by channel, hence the extra slot: ids run from 1 to kSoundCount. Atomic because
// the mixer may call back from its audio thread.
std::atomic<int> finishedPlays[kSoundCount + 1];
void CountFinishedPlay(int channel) {
  if (channel >= 0 && channel <= kSoundCount) ++finishedPlays[channel];
}
}  // namespace

TEST_F(AudioFolderTest, StartUpWritesItsLog) {
  ASSERT_TRUE(InitSound());
  std::string expected = LogHeader();
  // The log names the effects in the order of kEffectFiles, so reordering that table changes the
  // expected text.
  for (const char* name : kEffectFiles) expected += std::string("loading wav ") + name + "...OK\r\n";
  expected += "\r\ninitializing volume controls ...OK\r\n\r\nSound engine initialized OK\r\n";
  EXPECT_EQ(SoundLog(), expected);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(SoundLevels.Upper(), 24);
  for (Long id = 1; id <= 24; ++id) EXPECT_EQ(SoundLevels[id], 1.0f);
}

TEST_F(AudioFolderTest, AMissingWaveFileEndsTheStartUpWithItsMessage) {
  // Mine is the last of the 24 effects: 23 OK lines come first, then the failure, and the log ends
  // there without the volume lines.
  std::filesystem::remove(folder.Path("Sound/Mine.wav"));
  EXPECT_FALSE(InitSound());
  std::string expected = LogHeader();
  for (int i = 0; i < 23; ++i) expected += std::string("loading wav ") + kEffectFiles[i] + "...OK\r\n";
  expected += "loading wav Mine...FAILED\r\n";
  EXPECT_EQ(SoundLog(), expected);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Kalvyn");
  EXPECT_EQ(boxes.boxes[0].text,
            "Unable to initialize DirectSound playback, See DSLog.txt in data folder for more details");
}

// A plain TEST has no fixture, so the folder and the message box recorder are made here, and no
// window exists when the start-up asks for one.
TEST(SoundStartUp, WithoutTheGameWindowItFails) {
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  EXPECT_FALSE(InitSound());
  EXPECT_EQ(ReadTextFile(folder.Path("Data/Logs/DSLog.txt")),
            "***Initializing Direct Sound***\r\n"
            "create direct sound object...OK\r\n"
            "set co-operative level...FAILED\r\n");
  EXPECT_EQ(boxes.boxes.size(), 1u);
  ShutdownSound();
}

TEST(SoundStartUp, NothingPlaysBeforeTheStartUp) {
  PlaySound(SoundBeep, 0, kFalse);
  StopSound(SoundBeep);
  SetSoundVolume(50);
  // An empty table shows that setting the volume did not create entries ahead of the start-up.
  EXPECT_EQ(SoundVolumes.Upper(), 0);
}

TEST_F(AudioTest, TheVolumeCurve) {
  struct Case {
    Integer volume;
    Long hundredthsDb;
    int mixerVolume;
  };
  // The mixer volume is 128 * 10^(hundredths / 2000), rounded: -443 gives 128 * 0.600 = 76.9, so
  // 77, and -4000 gives 1.28, so 1. Volume 0 is therefore very quiet rather than silent.
  const Case cases[] = {
      {0, -4000, 1},   {50, -1039, 39}, {75, -443, 77},
      {90, -164, 106}, {100, 0, 128},
      {150, 0, 128},   {-20, -4000, 1},  // outside 0 .. 100: clamped
  };
  for (const Case& c : cases) {
    SetSoundVolume(c.volume);
    for (Long id = 1; id <= kSoundCount; ++id) {
      EXPECT_EQ(SoundVolumes[id], c.hundredthsDb) << c.volume;
      // A volume of -1 only queries the channel; the effect's id is its channel number.
      EXPECT_EQ(Mix_Volume(id, -1), c.mixerVolume) << c.volume;
    }
  }
  SetSoundVolume(75);
  EXPECT_FLOAT_EQ(SoundMasterLevel, 0.75f);
}

TEST(SoundMixer, PanTakesDecibelsOffTheOppositeSide) {
  struct Case {
    Long pan;
    int left, right;
  };
  // The pan is in hundredths of a decibel, and a positive one lowers the left side: 600 is 6 dB,
  // 255 * 0.501 = 127.8, so 128; 2000 is 20 dB, 25.5, so 26. At 100 dB the side rounds to 0.
  const Case cases[] = {{0, 255, 255},      {2000, 26, 255},   {-2000, 255, 26}, {10000, 0, 255},
                        {-10000, 255, 0},   {25000, 0, 255},   {600, 128, 255}};
  for (const Case& c : cases) {
    uint8_t left = 0, right = 0;
    MixerPanning(c.pan, left, right);
    EXPECT_EQ(left, c.left) << c.pan;
    EXPECT_EQ(right, c.right) << c.pan;
  }
  EXPECT_EQ(MixerVolume(0), 128);
  EXPECT_EQ(MixerVolume(-4000), 1);
  // 100 dB down is 128 * 0.00001, which rounds to silence.
  EXPECT_EQ(MixerVolume(-10000), 0);
}

TEST_F(AudioTest, ChannelDirTurnsEveryPanAndTheResultStaysInRange) {
  struct Case {
    Integer channelDir;
    Long pan, applied;
  };
  // The pan is multiplied by ChannelDir first and then clamped to -10000 .. 10000. The last case
  // needs a product wider than 32 bits: -1 times INT32_MIN is 2147483648, which would overflow
  // before the clamp.
  const Case cases[] = {
      {1, 2000, 2000},      {-1, 2000, -2000},   {0, 2000, 0},          {0, -7000, 0},
      {1, 20000, 10000},    {-1, 15000, -10000}, {-1, INT32_MIN, 10000},
  };
  for (const Case& c : cases) {
    ChannelDir = c.channelDir;
    PlaySound(SoundExplode01, c.pan, kFalse);
    EXPECT_EQ(SoundPans[SoundExplode01], c.applied) << c.channelDir << " x " << c.pan;
  }
}

TEST_F(AudioTest, PlayingAnEffectAgainRestartsItsOneChannel) {
  MixerHeld held;  // the 50 ms one-shot must not end before it is counted
  Mix_ChannelFinished(CountFinishedPlay);
  PlaySound(SoundShield, 0, kTrue);
  EXPECT_EQ(Mix_Playing(SoundShield), 1);
  EXPECT_EQ(finishedPlays[SoundShield], 0);
  PlaySound(SoundShield, 0, kTrue);
  // With the mixer held the first play cannot have run out by itself, so this count comes from the
  // halt inside the second PlaySound.
  EXPECT_EQ(finishedPlays[SoundShield], 1);  // the first play was halted ...
  EXPECT_EQ(Mix_Playing(SoundShield), 1);    // ... and the effect started again
  EXPECT_EQ(Mix_Playing(-1), 1);             // never two instances
  PlaySound(SoundHull, 0, kFalse);
  EXPECT_EQ(Mix_Playing(-1), 2);
  // Unhooked before the fixture tears down, so that later halts are not counted.
  Mix_ChannelFinished(nullptr);
}

TEST_F(AudioTest, ALoopingEffectPlaysUntilStopped) {
  PlaySound(SoundDrone, -500, kTrue);
  PlaySound(SoundBeep, 0, kFalse);
  // Each effect lasts 50 ms and the drone started first: once the one-shot has ended, the drone
  // has passed its end too, and plays on only because it loops.
  WaitUntil([] { return Mix_Playing(SoundBeep) == 0; });
  EXPECT_EQ(Mix_Playing(SoundDrone), 1);
  StopSound(SoundDrone);
  EXPECT_EQ(Mix_Playing(SoundDrone), 0);
}

TEST_F(AudioTest, IdsOutside1To24DoNothing) {
  // 0 and 25 lie just outside the range. To SDL_mixer, channel -1 means the first free channel
  // when playing and every channel when halting, so it must not be passed through.
  for (Integer id : {0, -1, 25, 32767}) {
    PlaySound(id, 0, kTrue);
    StopSound(id);
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, ShutdownEmptiesTheTables) {
  ShutdownSound();
  EXPECT_EQ(SoundLevels.Upper(), 0);
  EXPECT_EQ(SoundVolumes.Upper(), 0);
  // Nothing to compare: playing after the shutdown only has to return without touching the emptied
  // tables.
  PlaySound(SoundBeep, 0, kFalse);
}

TEST_F(AudioTest, TheRecorderHearsEveryPlayAndStopAnIgnoredIdIncluded) {
  std::vector<SoundCall> calls;
  // The recorder holds a reference to the local calls, so it has to be removed before the test
  // returns.
  SetSoundRecorder([&](const SoundCall& call) { calls.push_back(call); });
  SetSoundVolume(50);
  PlaySound(SoundExplode01, -2500, kTrue);
  EXPECT_EQ(Mix_Playing(SoundExplode01), 1);  // reported, then played as before
  PlaySound(25, 700, kFalse);
  StopSound(SoundExplode01);
  SetSoundRecorder(nullptr);
  // Played after the recorder is gone; the count of 3 below proves that it is not reported, and
  // neither is the volume change above.
  PlaySound(SoundBeep, 0, kFalse);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, SoundCall::Play);
  EXPECT_EQ(calls[0].id, 3);
  EXPECT_EQ(calls[0].pan, -2500);
  // The reported volume is the table's value for volume 50, in hundredths of a decibel.
  EXPECT_EQ(calls[0].volume, -1039);
  EXPECT_EQ(calls[0].looping, kTrue);
  EXPECT_FALSE(calls[0].ignored);
  EXPECT_EQ(calls[1].kind, SoundCall::Play);
  EXPECT_EQ(calls[1].id, 25);
  EXPECT_EQ(calls[1].pan, 700);
  EXPECT_TRUE(calls[1].ignored);
  // Id 25 has no entry in the volume table, so its report carries 0.
  EXPECT_EQ(calls[1].volume, 0);
  EXPECT_EQ(calls[2].kind, SoundCall::Stop);
  EXPECT_EQ(calls[2].id, 3);
  EXPECT_FALSE(calls[2].ignored);
  EXPECT_EQ(Mix_Playing(SoundExplode01), 0);
  // Stopping leaves the effect's last pan in the table, and the ignored play with 700 has not
  // changed it.
  EXPECT_EQ(SoundPans[SoundExplode01], -2500);
}
