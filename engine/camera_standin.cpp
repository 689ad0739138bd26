// Stand-in for the camera until the camera module lands (see camera_standin.h); it keeps the
// numbers only and builds no view.
#include "engine/camera_standin.h"

CameraRec Camera;

void RotateCamera(Single dYaw, Single dPitch, Single dRoll, Single dDistance) {
  Camera.Distance += dDistance;
  if (Camera.Distance < Camera.MinDistance) Camera.Distance = Camera.MinDistance;
  if (Camera.Distance > Camera.MaxDistance) Camera.Distance = Camera.MaxDistance;
  Camera.Angles.z += dRoll;
  if (Camera.Angles.z < 0) Camera.Angles.z += 360;
  if (Camera.Angles.z > 360) Camera.Angles.z -= 360;
  Camera.Angles.x += dPitch;
  if (Camera.Angles.x <= 0) Camera.Angles.x += 360;
  if (Camera.Angles.x >= 360) Camera.Angles.x -= 360;
  Camera.Angles.y += dYaw;
  if (Camera.Angles.y < 0) Camera.Angles.y += 360;
  if (Camera.Angles.y > 360) Camera.Angles.y -= 360;
}
