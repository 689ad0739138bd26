// Debris and salvage: wreckage and comet chunks drift to a stop, are pulled toward the station,
// caught by a tractor beam and collected into money, salvage total, points and rank.
//
// A piece's phase lives in its Speed and Holder: Speed > 0 drifting along Direction; Speed <= 0
// pulled (Holder 0) or held by the beam that Holder names. Once the drift ends, Direction is the
// unit vector from the hull point to where the piece stopped, and Speed holds the frame's pull step
// (negative), so the piece closes in along -Direction in a straight line. The beam's removal
// (RemoveEffect) clears Holder, and the piece is then pulled at the normal rate again.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "engine/math.h"

namespace {

constexpr double kDriftDecay = 2e-7;    // speed lost per ms while drifting
constexpr double kPullRate = 0.0002;     // units per ms toward the hull point
constexpr double kLessonPullRate = 0.0005;
constexpr double kHeldPullRate = 0.0015;
constexpr Single kGrabRange = 12.5f;     // from the station's centre, beyond the piece's size
constexpr Single kCollectRange = 0.25f;  // from the hull point, beyond the piece's size
constexpr Single kRestartAge = 0.8f;     // a holding beam's cycle starts again here

// The tractor beam: graphic 55 from the station's hull point to the piece's centre, harmless.
void GrabPiece(Integer index) {
  DebrisPiece& piece = Scene.Debris[index];
  // The drift ends on the next frame, which aims the pull at the piece from the hull point.
  piece.Speed = 1e-8f;
  const Weapon tractor = MakeWeapon(-1, 0, 0, kGrabRange, 0, 0, -1, 0, 0, 0, 0, 0, 0, -1.0f);
  const bool chunk = piece.Type == 0 || piece.Type == 1;
  const Single size = chunk ? static_cast<Single>(double(piece.Size) * 2) : piece.Size;
  SpawnBeam(55, 210, 1.0f, 1.0f, size, D3DVECTOR{0, -1, 0}, ObjectStation, 1, 0, D3DVECTOR{}, ObjectDebris, index,
            0, tractor, 1.0f, 0);
}

// The piece's worth at the station's hull and salvage factor, in 32 bits: a rich wreck must not
// wrap into a loss.
void CollectPiece(Integer index) {
  const DebrisPiece& piece = Scene.Debris[index];
  const Long amount =
      RoundLong(double(Station.HullFraction) * piece.Value * Station.Engineering.SalvageFactor);
  Mission.Resources += amount;
  Mission.TotalSalvage += amount;
  Mission.Points = static_cast<Single>(double(Mission.Points) + double(amount) * Mission.ScoreMultiplier * 0.01);
  Mission.PlayerRank = CalcRank(Mission.Points, Mission.Difficulty);
  RemoveDebris(index);
}

}  // namespace

void UpdateDebris() {
  if (Scene.Debris.Empty()) return;
  const bool stationExists = IsTrue(Station.Exists);
  const D3DVECTOR hullPoint = ObjectPosition(D3DVECTOR{0, -1, 0}, ObjectStation, 1, 0);
  const double pullRate = IsTrue(Mission.TutorialState.TutorialMode) ? kLessonPullRate : kPullRate;

  // A collection moves the last piece into the hole, which is handled next in the same frame.
  for (Long i = 1; i <= Scene.Debris.Upper(); ++i) {
    const Integer index = static_cast<Integer>(i);
    {
      DebrisPiece& piece = Scene.Debris[i];
      if (piece.Speed > 0) {
        piece.Speed = static_cast<Single>(double(piece.Speed) - kDriftDecay * FrameMs);
        if (piece.Speed > 0) {
          piece.Position = VecAdd(piece.Position, VecScale(piece.Direction, static_cast<Single>(piece.Speed * FrameMs)));
        } else {
          piece.Speed = 0;
          Single length;
          piece.Direction = VecNormalize(VecSubtract(piece.Position, hullPoint), length);
        }
      } else if (stationExists) {
        const double rate = piece.Holder > 0 ? kHeldPullRate : pullRate;
        piece.Speed = static_cast<Single>(-rate * FrameMs);
        piece.Position = VecAdd(piece.Position, VecScale(piece.Direction, piece.Speed));
      }
    }
    if (!stationExists) continue;

    const DebrisPiece& piece = Scene.Debris[i];
    Single distance;
    if (piece.Holder == 0) {
      if (SpheresOverlap(piece.Position, piece.Size, Station.Position, kGrabRange, distance)) GrabPiece(index);
    } else if (SpheresOverlap(piece.Position, piece.Size, hullPoint, kCollectRange, distance)) {
      CollectPiece(index);
      --i;
    } else if (ActiveEffects.Valid(piece.Holder) && ActiveEffects[piece.Holder].Age >= kRestartAge) {
      // The beam was spawned on its last cycle: restarting the cycle keeps it alive while it holds.
      ActiveEffects[piece.Holder].Age = 0;
    }
  }
}
