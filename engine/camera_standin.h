// Stand-in for the camera record and RotateCamera until the camera module lands: just what the
// mouse camera control reads and turns. Delete this file and camera_standin.cpp then, and
// include the camera module's header in engine/input_camera.cpp instead.
#pragma once

#include "core/types.h"

struct CameraRec {
  VBool UserControl = kFalse;
  VBool YawControl = kFalse;
  VBool PitchControl = kFalse;
  VBool SkyViewUpdate = kFalse;
  VBool ZoomControl = kFalse;
  Single MinDistance = 0;
  Single MaxDistance = 0;
  Integer Mode = 0;
  D3DVECTOR Eye, Target, Offset;
  Single Distance = 0;
  Single Turn = 0;
  D3DVECTOR Angles;  // x pitch, y yaw, z roll, degrees
  D3DVECTOR Up, Forward, Right;
};
extern CameraRec Camera;

// Adds the deltas, clamps the distance to the limits and wraps each angle by at most one turn.
void RotateCamera(Single dYaw, Single dPitch, Single dRoll, Single dDistance);
