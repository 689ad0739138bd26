// What the station's own files share and no other module needs.
#pragma once

#include "station/station.h"

struct Model;  // engine/models.h

// The slot's frame from its Position and RestAngles: yaw only, scale 1.
void SetSlotFrame(Hardpoint& slot);
// A new slot's targeting switches: automatic targeting on every ship class, nothing preferred.
TargetingPrefs DefaultPrefs();

// The bookkeeping every application runs: the order ends, the price is invested, the upgrade
// count or the slot's id changes, the level is recorded and the options follow the technology.
void RunCommonStep(Integer hp, const TechCommon& t, bool displayOnly);
// Part of ApplyTech: technology 700 on slot hp.
void DismantleSlot(Integer hp, bool refresh, bool displayOnly);
// Part of ApplyTech: the family effect of a technology after its common step.
void ApplyFamilyEffect(Integer hp, Integer family, Integer familyIndex, bool displayOnly);
// Part of ApplyTech: an upgrade (790 and above) on a weapon module.
void ApplyUpgrade(Integer hp, const UpgradeTech& t);

// Removes the record at index i of a family list: the last record moves into the hole and its
// slot's FamilyIndex follows it.
template <typename T>
void RemoveFamilyRecord(List<T>& list, Integer i) {
  const Long moved = list.RemoveSwapLast(i);
  if (moved != 0 && Station.Hardpoints.Valid(list[i].Hp)) Station.Hardpoints[list[i].Hp].FamilyIndex = i;
}

// ---- Weapon heads (aiming.cpp, targeting.cpp) ----------------------------------------------------
//
// A module's head (barrel cluster, beam emitter, launch tubes, mining laser) turns in the slot's
// frame: AimAngles hold its yaw and pitch in the station's frame (the slot's mounting yaw added),
// AimDirection the matching direction.

// The firing arc of every weapon module around ArcAxis, and the cone within which it fires.
constexpr Integer kWeaponArc = 75;
constexpr Integer kFiringCone = 5;

// The head model of a module technology: the Model2 slot of asset row GeomHardpoints + AuxModel;
// an empty model when the tables name none.
const Model& ModuleHeadModel(Integer techId);
// Muzzles, tubes and beam origins are the head's light points (NextMuzzle, AdvanceMuzzle of
// engine/models.h), in the head's own frame (object kind 3).
// Turns the head toward the unit direction d of the slot's frame by at most degrees; returns the
// turned direction (slot frame).
D3DVECTOR TurnHeadToward(Hardpoint& slot, const D3DVECTOR& d, Single degrees);
// Turns the head back toward its rest direction by at most degrees.
void ReturnHeadToRest(Hardpoint& slot, Single degrees);
// No current target: Index, Kind, Distance, Score 0, Point (0, 0, 0).
void DropTarget(Hardpoint& slot);
// A powered point-defence weapon's range raises the station's point-defence range.
void RaisePointDefenceRange(VBool pointDefence, Single range);

// A shot head's engagement this frame: the shot's direction from the muzzle, the direction to the
// aim point and the head's turned facing (both in the slot's frame).
struct Engagement {
  D3DVECTOR aimDirection, toAim, facing;
};
// The turret and launcher rule. A head without a target chooses one (engaged from the next frame),
// or, finding none, turns back to rest and starts again at muzzle 1. A head with a target follows
// it: reach, lead from the muzzle (shot speed w.Speed), arc, turn by at most turn degrees; leaving
// reach or arc drops it. True while it is engaged, with e filled.
bool EngageTarget(Integer hp, const Weapon& w, VBool pointDefence, const D3DVECTOR& muzzle, Single turn,
                  Integer& muzzleIndex, Engagement& e);

// The world point taken into the slot's frame: local. True when it lies within range (world
// units) of the slot; distance receives the slot-frame distance.
bool IsWithinReach(Integer hp, const D3DVECTOR& world, Single range, D3DVECTOR& local, Single& distance);
// IsWithinReach and, besides, within arc degrees of the slot's ArcAxis.
bool IsValidTarget(Integer hp, const D3DVECTOR& world, Single range, Integer arc, Single& distance);
// Brackets the weapons of one station update. Between the two, nothing changes the incoming
// threats or the enemy projectiles they name (the weapons only append effects and feed their own
// beams), so the weapons' choices may share one copy of the live threats (FastPaths.StationThreats).
void OpenThreatTable();
void CloseThreatTable();

// ---- Comet mining (mining.cpp), run by UpdateEngineering for engineering module m -----------------

// One frame of a powered mining module: look for a comet, steer onto it, hold the beam.
void UpdateMining(Integer m);
// Lets go of the module's comet: the comet is free again and the beam fades where it last reached.
void ReleaseMiningBeam(Integer m);

// ---- Drawing and the world pointer (draw*.cpp, markers.cpp, clicks.cpp) ---------------------------

// The four passes the station is drawn in, as SetRenderStates arguments (draw_module.cpp).
enum StationPass { PassLit, PassGlow, PassPlates, PassOverlay };
// Sets the whole device state of a pass; ambient matters to the glow pass only (the others fix
// their own). Every pass takes ViewMatrix and the station's Position as the light point.
void SetStationPass(StationPass pass, ColorARGBValue ambient);
// Heights of a module's turret head and barrel above its base, in units of the module's scale, by
// the technology's AuxModel. A value the models do not use gives 1.0.
Single ModuleHeadHeight(Integer auxModel);
Single ModuleBarrelHeight(Integer auxModel);

// The entry of the selection that orders apply to: SelectionFocus while it names an entry, else 0
// (the whole selection), whoever left the focus past the end.
Integer FocusedEntry();
// The command bar offers module targeting (it shows a button with command 672): target picks then
// go to the selected modules' own lists instead of the station's.
bool ModuleTargetingOffered();
// The effects of a powered module on slot hp whose world frame is w (draw_effects.cpp):
// engineering steam and repair sparks, EMP sparks, the gravity well's vortex, the tesseract field.
void DrawModuleEffects(Integer hp, const D3DMATRIX& w);
