// The backdrop's step of the simulation, and the comets' orbits.
//
// A comet's orbit is an ellipse drawn by the phase -1 .. 1 (times 180 degrees) in its own frame:
// the unit circle scaled by (SemiAxisB, 0, SemiAxisA), shifted by the focus offset so that phase 0
// is the point nearest the focus, tilted, turned and placed at OrbitCentre. The phase advances
// three times as fast at 0 (near the focus) as at +-1, so the comet sweeps past its sun.
#include "backdrop/backdrop.h"

#include <cmath>

#include "core/mainloop.h"
#include "engine/math.h"

void UpdateTerrain() {
  UpdateComets();
  UpdateDebris();
}

void UpdateComets() {
  for (Long i = 1; i <= Scene.Comets.Upper(); ++i) {
    Comet& comet = Scene.Comets[i];
    const double phase = comet.Phase;
    const double speed = double(comet.Direction) * comet.Speed;
    comet.Phase = static_cast<Single>(phase + (3 - 2 * std::fabs(phase)) * speed * FrameMs);
    if (comet.Phase > 1)
      comet.Phase = static_cast<Single>(double(comet.Phase) - 2);
    else if (comet.Phase < -1)
      comet.Phase = static_cast<Single>(double(comet.Phase) + 2);

    const D3DMATRIX orbit =
        BuildWorldMatrix(comet.SemiAxisB, 0, comet.SemiAxisA, comet.TiltDeg, comet.YawDeg, 0, comet.OrbitCentre.x,
                         comet.OrbitCentre.y, comet.OrbitCentre.z, 0, 0, comet.FocusOffset);
    const Single angle = static_cast<Single>(double(comet.Phase) * 180);
    comet.Position = VecTransform(AnglesToDirection(angle, 0, 1), orbit);
  }
}
