// The camera: one orbit camera that looks at a target from a distance, turned by pitch (x), yaw (y)
// and roll (z) in degrees and shifted sideways in view space; the saved views (viewport plus
// camera snapshots the screens switch between many times per frame); the billboard turn; and the
// three plane matrices that flatten the world for the radar.
//
// At yaw 0 and pitch 0 the eye stands at target + (0, 0, -distance) and looks along +z; a
// positive pitch lifts the eye and looks down. The roll turns the view but not the billboards.
#pragma once

#include <vector>

#include "core/types.h"

struct CameraRec {
  VBool UserControl = 0;    // the mouse may move the camera
  VBool YawControl = 0;     // a sideways right-button drag turns the yaw
  VBool PitchControl = 0;   // an up-and-down right-button drag turns the pitch
  VBool SkyViewUpdate = 0;  // buildSkyView of UpdateCamera and RotateCamera
  VBool ZoomControl = 0;    // the wheel and the two-button drag change the distance
  Single MinDistance = 0;
  Single MaxDistance = 0;
  Integer Mode = 0;         // 3 orbit; 0 only from a never-saved view slot: then nothing is built
  D3DVECTOR Eye;
  D3DVECTOR Target;
  D3DVECTOR Offset;         // subtracted from the view matrix's translation row
  Single Distance = 0;
  Single Turn = 0;          // kept with views, enters no matrix
  D3DVECTOR Angles;         // x pitch, y yaw, z roll
  D3DVECTOR Up, Forward, Right;  // the camera's axes in world space
};
extern CameraRec Camera;

extern D3DMATRIX ViewMatrix;        // the view last handed to the device
extern D3DMATRIX LastViewMatrix;    // its copy for picking, render passes and the manipulator
extern D3DMATRIX CullMatrix;        // the view a drawing pass took for its visibility tests
extern D3DMATRIX SkyViewMatrix;     // the same view from the origin without offset (skybox)
extern D3DMATRIX BillboardMatrix;   // undoes the view's yaw and pitch (not its roll)
extern D3DMATRIX BillboardCorners;  // QuadCorners turned to face the camera
extern D3DMATRIX PlaneMatrices[4];  // 1 top (x, z, d), 2 side (z, y, d), 3 front (x, y, d); 0 unused

struct SavedView {
  Integer X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // viewport edges: X2 = X1 + width, Y2 = Y1 + height
  Integer Mode = 0;
  D3DVECTOR Eye, Target, Offset;
  Single Distance = 0, Turn = 0;
  D3DVECTOR Angles;
};
extern std::vector<SavedView> SavedViews;  // slot number = index, from 0; made (0 to 0) at start-up

void InitCamera(Single distance);
void SetCameraControls(VBool userControl, VBool yawControl, VBool pitchControl, VBool zoomControl,
                       VBool skyViewUpdate, Single minDistance, Single maxDistance);
void SetCameraMode(Integer unused1, Integer unused2, Integer mode);
void SetCameraView(const D3DVECTOR& target, const D3DVECTOR& angles, const D3DVECTOR& offset, Single distance,
                   Single turn, VBool buildSkyView);
void RotateCamera(Single dYaw, Single dPitch, Single dRoll, Single dDistance);
void UpdateCamera();
void SaveView(Integer slot);
void RestoreView(Integer slot);  // nothing for a slot below 0 or above the last saved one
D3DMATRIX BuildViewMatrix(const D3DVECTOR& eye, const D3DVECTOR& angles, const D3DVECTOR& offset);
D3DMATRIX BuildBillboardMatrix(const D3DMATRIX& corners, const D3DVECTOR& angles);
void SetupPlaneMatrices(Single distance);
void ResetSavedViews();  // SavedViews back to the single slot 0
void ResetCameraState();  // the camera, its matrices and the saved views back to their start (tests)
