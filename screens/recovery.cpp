// The recovery of an unfinished campaign mission (the main menu's recover icon): the mission of
// the recovery pointer's sector and difficulty started afresh, then its wave snapshot loaded over
// it, then the waves generated that the fresh mission lacks.
//
// The pointer decides each time the command comes: a pointer that is missing, short, names no
// campaign sector or difficulty, or names a snapshot that fails the loader's dry run is refused
// with the refusal sound before any fade, and the file stays for the player to see. The command
// waits for the fade to black like every scene change, and reads the pointer again after it.
#include "core/mission.h"
#include "core/snapshots.h"
#include "core/waves.h"
#include "engine/graphics.h"
#include "engine/sound.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Integer kRefusedSound = 2;
}  // namespace

void RecoverMission(Integer code) {
  Integer sector = 0, difficulty = 0, wave = 0;
  if (!ReadRecoveryPointer(sector, difficulty, wave)) {
    PlaySound(kRefusedSound, 0, kFalse);
    // Refused after the fade (the file changed meanwhile): the menu it left comes back.
    if (Gamma.PendingCommand == code) {
      Gamma.PendingCommand = 0;
      Gamma.Target.Brightness = 1.0f;
    }
    return;
  }
  if (!PassFadeGate(code)) return;
  SelectedMission = sector;
  LaunchMission(sector, difficulty);
  // A snapshot that no longer matches the scene leaves the fresh mission of that sector.
  if (!LoadWaveSnapshot(wave)) return;
  // The loader generates nothing: a mission recovered past its opening waves gets the rest here.
  while (Mission.WaveState.Waves.Upper() < wave) GenerateWave(SelectedMission, difficulty, false);
}
