// The generators of the backdrop objects that take part in a battle: jump points, comets and
// debris, and the removal of a debris piece. A comet or a piece is held by at most one beam
// (its Holder, an ActiveEffects index); the beam names it back as its target.
#include "backdrop/backdrop.h"
#include "effects/effects.h"
#include "engine/math.h"

namespace {

// Debris indexes live in 16-bit references and holders.
constexpr Long kMaxDebris = 32767;

Integer Low16(Long value) { return static_cast<Integer>(static_cast<uint16_t>(value)); }

D3DVECTOR RandomAngles() {
  D3DVECTOR angles;
  angles.x = RandomSingle(0, 360);
  angles.y = RandomSingle(0, 360);
  angles.z = RandomSingle(0, 360);
  return angles;
}

}  // namespace

void AddJumpPoint(const D3DVECTOR& position, Long type) {
  JumpPoint point;
  point.Type = Low16(type);
  point.Size = static_cast<Single>(double(type) * 7);
  point.Position = position;
  point.SpinPhase = RandomSingle(0, 1);
  point.SpinSpeed = 5e-5f;
  point.OpenDirection = 1;
  Scene.JumpPoints.Append(point);
}

void AddComet(const D3DVECTOR& orbitCentre, const D3DVECTOR& sunPosition, Integer type, Single speed,
              Single semiAxisA, Single semiAxisB, Single eccentricity, Single yawDeg, Single tiltDeg) {
  Comet comet;
  comet.Type = type;
  comet.NucleusSize = RandomSingle(1.25f, 2.5f);
  comet.SunPosition = sunPosition;  // Position waits for the first update
  comet.OrbitCentre = orbitCentre;
  comet.Speed = static_cast<Single>(double(speed) * 1e-5);
  comet.SemiAxisB = semiAxisB;
  comet.SemiAxisA = semiAxisA;
  comet.FocusOffset = static_cast<Single>(1.0 - eccentricity);
  comet.YawDeg = yawDeg;
  comet.TiltDeg = tiltDeg;
  comet.Phase = RandomSingle(-1, 1);
  comet.SpinSpeed = 0.0002f;
  comet.Direction = Rnd() < 0.5f ? 1 : -1;
  comet.Angles = RandomAngles();
  Scene.Comets.Append(comet);
}

void AddDebris(const D3DVECTOR& position, const D3DVECTOR& velocity, Long type, Single value, Single scale) {
  // Wreckage and mining add pieces without bound; a piece past the 16-bit range could not be named.
  if (Scene.Debris.Upper() >= kMaxDebris) return;
  DebrisPiece piece;
  piece.Type = Low16(type);
  Single s = 0;
  switch (type) {
    case 0:
    case 1:  // a comet chunk is worth its unscaled size
      s = RandomSingle(0.05f, 0.15f);
      piece.Value = static_cast<Single>(double(s) * 500);
      break;
    case 2:
      s = RandomSingle(0.1f, 0.2f);
      piece.Value = value;
      break;
    case 3:
      s = RandomSingle(0.125f, 0.25f);
      piece.Value = value;
      break;
    default:
      break;
  }
  piece.Size = static_cast<Single>(double(s) * scale);
  piece.Position = position;
  piece.Direction = velocity;
  piece.Speed = static_cast<Single>(double(scale) * 0.001);
  piece.SpinSpeed = 0.0002f;
  piece.SpinDirection = 1;
  piece.Angles = RandomAngles();
  Scene.Debris.Append(piece);
}

void RemoveDebris(Integer index) {
  List<DebrisPiece>& debris = Scene.Debris;
  if (!debris.Valid(index)) return;
  // The beam that held the piece lets go and keeps aiming at the last world point it aimed at.
  const Integer holder = debris[index].Holder;
  if (holder > 0 && ActiveEffects.Valid(holder)) {
    EffectRec& beam = ActiveEffects[holder];
    beam.Active = kFalse;
    beam.TargetKind = 0;
    beam.TargetIndex = 0;
    beam.TargetSub = 0;
    beam.TargetPoint = beam.AimPoint;
  }
  if (debris.RemoveSwapLast(index) != 0) {
    const Integer moved = debris[index].Holder;
    if (moved > 0 && ActiveEffects.Valid(moved)) ActiveEffects[moved].TargetIndex = index;
  }
}
