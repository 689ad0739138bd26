// The science lab's devices and the station's status timers.
//
// A lab slot (ScienceLabHp) holds the bare lab or one of three devices: the EMP generator pulses
// around the station, the gravity well drops a well on a ship in reach, the tesseract field makes
// the station untouchable for a while. Each charges DeviceCharge to 1 while powered and fires on
// the player's order (DischargeRequest) or by its own trigger; losing power or being switched off
// empties the charge. A device asks for its full DeviceEnergyReq while charging and a fifth when
// full. The command bar offers the discharge of a full EMP generator or tesseract field, so it is
// rebuilt in the frame the charge reaches 1, and only then: a rebuild resets the bar's buttons.
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/math.h"
#include "engine/sound.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

const D3DVECTOR kNone{};
constexpr Integer kShowcaseScreen = 5;  // the technology-unlocked screen shows the device at work

void PlayDeviceSound(Integer sound) {
  if (Mission.Sector != 0) PlaySound(sound, 0, kFalse);
}

void RunDownTimer(Single& timer) {
  if (timer > 0) timer = static_cast<Single>(timer - 0.002 * FrameMs);
  if (timer < 0) timer = 0;
}

// The demand of a device: all of it while charging (or while its field runs), a fifth when full.
void SetDeviceDemand(Hardpoint& lab, bool working) {
  lab.PowerDemand = lab.PowerPriority > -1 ? static_cast<Single>(Station.DeviceEnergyReq * (working ? 1.0 : 0.2)) : 0;
}

// Charges by amount up to 1; the frame that fills the device rebuilds the command bar, which then
// offers the discharge.
void ChargeToFull(Single amount) {
  StationRec& s = Station;
  const bool wasFull = s.DeviceCharge >= 1;
  s.DeviceCharge = static_cast<Single>(s.DeviceCharge + double(amount));
  if (s.DeviceCharge >= 1) {
    s.DeviceCharge = 1;
    if (!wasFull) BuildCommandBar();
  }
}

void DischargeEmp(Integer pulses) {
  StationRec& s = Station;
  s.DeviceCharge = 0;
  s.DischargeRequest = kFalse;
  const Weapon pulse = MakeWeapon(WeaponEnergyBolt, 0, 40, 40, 0, 0, -1, 0, 3, 0, pulses, pulses, 0, -1);
  PlayDeviceSound(SoundEMP);
  const D3DVECTOR centre{0, s.World.m[3][1], 0};
  SpawnAreaEffect(25, -1, 1, 1, 40, centre, pulse, kNone, 1, kNone, 2, 0, ObjectStation, 0);
  if (EffectsDetail < 2) return;
  // A ring of staggered flashes over the disc the pulse sweeps.
  const Integer flashes = static_cast<Integer>((EffectsDetail - 1) * 10);
  for (Integer k = 0; k < flashes; ++k) {
    const Single r = RandomSingle(0.1f, 1.0f);
    const Single g = static_cast<Single>(double(Rnd()) * 360);
    const D3DVECTOR at = VecAdd(centre, AnglesToDirection(g, 0, static_cast<Single>(double(r) * 40)));
    const Single size = RandomSingle(0.5f, 1.0f);
    const Integer flash = SpawnExplosion(24, -1, 1, 1, static_cast<Single>((1.5 - r) * size), at, kNone, 1, kNone,
                                         static_cast<Single>((r + 0.2) * 1.2), 0, ObjectStation, 0, 0, false, false);
    // Drawn whether or not the flash found room, so the draws do not depend on the list's fill.
    const Single age = RandomSingle(0, 0.5f);
    if (flash > 0) ActiveEffects[flash].Age = age;
  }
}

void UpdateEmpGenerator(Hardpoint& lab) {
  StationRec& s = Station;
  double rate = 1;
  Integer pulses = 20;
  if (Screen == kShowcaseScreen) {
    rate = 6.25;
  } else if (s.TechLevel > 20) {
    rate = 10.0 / (s.TechLevel - 10);
    pulses = RoundInt(s.TechLevel * 0.5 + 10);
  }
  if (lab.PowerLevel == 1) ChargeToFull(static_cast<Single>(FrameMs * 0.00003 * rate));
  SetDeviceDemand(lab, s.DeviceCharge < 1);
  if (lab.PowerLevel != 1) return;
  if (s.DeviceCharge != 1) return;
  const bool automatic = !IsTrue(s.ManualDischarge);
  const bool fire = Screen == kShowcaseScreen || IsTrue(s.DischargeRequest) ||
                    (automatic && s.TargetsInEmpRange >= s.EmpTargetThreshold) ||
                    (automatic && Long{s.ShieldsInEmpRange} >= Long{s.EmpTargetThreshold} * 100);
  if (fire) DischargeEmp(pulses);
}

void UpdateGravityWell(Integer hp) {
  StationRec& s = Station;
  const Integer strength = Screen == kShowcaseScreen ? Integer{5} : RoundInt(s.TechLevel * 0.5);
  {
    Hardpoint& lab = s.Hardpoints[hp];
    if (lab.PowerLevel == 1) {
      if (s.DeviceCharge >= 0) {
        s.DeviceCharge = static_cast<Single>(s.DeviceCharge + FrameMs * 0.00012);
        if (s.DeviceCharge > 1) s.DeviceCharge = 1;
      } else {
        // Recovering after a shot.
        s.DeviceCharge = static_cast<Single>(s.DeviceCharge + FrameMs * 0.0015);
      }
    }
    SetDeviceDemand(lab, s.DeviceCharge < 1);
    if (lab.PowerLevel != 1 || s.DeviceCharge != 1) return;
  }
  // It fires by itself whenever it is charged and a ship is in reach; orders do not apply to it.
  const Weapon well = MakeWeapon(WeaponGravityWell, strength, 3.0f, 3.0f, 0, 0, -1, 0, 5, 1.0f, 0, 0, 1, 200);
  const TargetingPrefs prefs = s.Hardpoints[hp].Prefs;
  const TargetCandidate target = SelectModuleTarget(hp, prefs, 180, 30, WeaponGravityWell, false, 3.0f);
  if (target.Kind != ObjectShip || target.Index < 1) return;
  s.DeviceCharge = -s.DeviceCharge;
  PlayDeviceSound(SoundGravWell);
  const D3DVECTOR centre = ObjectPosition(kNone, ObjectShip, target.Index, 0);
  SpawnAreaEffect(28, -1, 1, 1, 3.0f, centre, well, kNone, 1, kNone, 1, 0, ObjectStation, 0);
}

void UpdateTesseract(Hardpoint& lab) {
  StationRec& s = Station;
  const double rate = Screen == kShowcaseScreen ? 10 : 1;
  if (lab.PowerLevel == 1) {
    if (IsTrue(s.TesseractActive)) {
      s.DeviceCharge = static_cast<Single>(s.DeviceCharge - FrameMs * 0.00003);
      if (s.DeviceCharge <= 0) {
        s.DeviceCharge = 0;
        s.TesseractActive = kFalse;
      }
    } else {
      ChargeToFull(static_cast<Single>(FrameMs * 0.00001 * rate));
    }
  }
  SetDeviceDemand(lab, IsTrue(s.TesseractActive) || s.DeviceCharge < 1);
  if (lab.PowerLevel != 1) return;
  const bool trigger = Screen == kShowcaseScreen || IsTrue(s.DischargeRequest) ||
                       (!IsTrue(s.ManualDischarge) && s.HullFraction <= s.TesseractHullThreshold);
  if (s.DeviceCharge == 1 && trigger) {
    s.TesseractActive = kTrue;
    s.DischargeRequest = kFalse;
    PlayDeviceSound(SoundTesseract);
  }
}

}  // namespace

void UpdateScienceLab() {
  StationRec& s = Station;
  RunDownTimer(s.EmpTimer);
  RunDownTimer(s.IonTimer);
  RunDownTimer(s.GravityTimer);
  // Without a lab only the timers run: slot 0 must stay empty.
  const Integer hp = s.ScienceLabHp;
  if (hp < 1 || !s.Hardpoints.Valid(hp)) return;

  Hardpoint& lab = s.Hardpoints[hp];
  const bool off = lab.PowerPriority <= -1 || lab.PendingTech == FamilyEmpty;
  if (off || lab.PowerAllocated < lab.PowerDemand) {
    lab.PowerLevel = 0;
    s.DeviceCharge = 0;
    s.TesseractActive = kFalse;
  } else {
    lab.PowerLevel = 1;
  }
  switch (lab.Kind) {
    case ModuleScienceLab:
      lab.PowerDemand = 0;
      break;
    case ModuleEmpGenerator:
      UpdateEmpGenerator(lab);
      break;
    case ModuleGravityWell:
      UpdateGravityWell(hp);
      break;
    case ModuleTesseract:
      UpdateTesseract(lab);
      break;
    default:
      break;
  }
}
