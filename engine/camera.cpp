// The orbit camera, its saved views and the plane matrices. Every view the camera builds is
// handed to the device at once and kept in ViewMatrix and LastViewMatrix; the billboard corners
// follow the camera's yaw and pitch so camera-facing quads stay upright when the camera rolls.
#include "engine/camera.h"

#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"

// Turns an orbit description (target, angles, distance, offset) into the matrices that drawing
// uses. RotateCamera, UpdateCamera and RestoreView all end in SetCameraView, which stores the
// description, places the eye, builds the view and turns the billboard corners to match. The state
// is global: BuildViewMatrix writes the camera's axes and BuildBillboardMatrix writes
// BillboardMatrix, besides returning their results. Saved views hold the description and not the
// matrices, so restoring one computes them again.
CameraRec Camera;
D3DMATRIX ViewMatrix, LastViewMatrix, CullMatrix, SkyViewMatrix, BillboardMatrix, BillboardCorners;
D3DMATRIX PlaneMatrices[4];
std::vector<SavedView> SavedViews(1);

namespace {
bool IsOrigin(const D3DVECTOR& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

// Moves the eye to the origin, then turns by yaw, pitch and roll in that order; another order
// would give a different view. It also overwrites Camera.Right, Up and Forward, so a call for any
// other view changes the camera's axes too.
D3DMATRIX BuildViewMatrix(const D3DVECTOR& eye, const D3DVECTOR& angles, const D3DVECTOR& offset) {
  D3DMATRIX v = TranslationMatrix(-eye.x, -eye.y, -eye.z);
  if (angles.y != 0) v = RotateMatrixY(v, angles.y);
  if (angles.x != 0) v = RotateMatrixX(v, angles.x);
  // The axes before the roll: the roll turns the picture, not the camera's world directions.
  Camera.Right = D3DVECTOR{v.m[0][0], v.m[1][0], v.m[2][0]};
  Camera.Up = D3DVECTOR{v.m[0][1], v.m[1][1], v.m[2][1]};
  Camera.Forward = D3DVECTOR{v.m[0][2], v.m[1][2], v.m[2][2]};
  if (angles.z != 0) v = RotateMatrixZ(v, angles.z);
  // The offset comes off after all the turns, so it shifts the picture along the screen's axes and
  // not along the world's.
  v.m[3][0] = static_cast<Single>(double(v.m[3][0]) - offset.x);
  v.m[3][1] = static_cast<Single>(double(v.m[3][1]) - offset.y);
  v.m[3][2] = static_cast<Single>(double(v.m[3][2]) - offset.z);
  return v;
}

// The view turns by yaw and then pitch, so undoing it takes the negative pitch first and the
// negative yaw second.
D3DMATRIX BuildBillboardMatrix(const D3DMATRIX& corners, const D3DVECTOR& angles) {
  BillboardMatrix = RotateMatrixY(RotateMatrixX(IdentityMatrix(), -angles.x), -angles.y);
  return MatrixMultiply(corners, BillboardMatrix);
}

// Builds the start view whatever Camera.Mode holds, and leaves the mode, the control switches and
// the distance limits as they are.
void InitCamera(Single distance) {
  Camera.Eye = D3DVECTOR{0, 0, -distance};
  Camera.Target = D3DVECTOR{};
  Camera.Offset = D3DVECTOR{};
  Camera.Distance = distance;
  Camera.Turn = 0;
  Camera.Angles = D3DVECTOR{};
  SkyViewMatrix = BuildViewMatrix(D3DVECTOR{}, Camera.Angles, D3DVECTOR{});
  ViewMatrix = BuildViewMatrix(Camera.Eye, Camera.Angles, Camera.Offset);
  Camera.Up = D3DVECTOR{0, 1, 0};
  Camera.Forward = D3DVECTOR{0, 0, 1};
  Camera.Right = D3DVECTOR{1, 0, 0};
  SetViewTransform(ViewMatrix);
  BillboardCorners = BuildBillboardMatrix(QuadCorners, Camera.Angles);
}

// New limits do not touch the current distance; RotateCamera applies them the next time it runs.
void SetCameraControls(VBool userControl, VBool yawControl, VBool pitchControl, VBool zoomControl,
                       VBool skyViewUpdate, Single minDistance, Single maxDistance) {
  Camera.UserControl = userControl;
  Camera.YawControl = yawControl;
  Camera.PitchControl = pitchControl;
  Camera.ZoomControl = zoomControl;
  Camera.SkyViewUpdate = skyViewUpdate;
  Camera.MinDistance = minDistance;
  Camera.MaxDistance = maxDistance;
}

void SetCameraMode(Integer, Integer, Integer mode) { Camera.Mode = mode; }

// Neither the distance nor the angles are checked here; RotateCamera limits them before it calls.
void SetCameraView(const D3DVECTOR& target, const D3DVECTOR& angles, const D3DVECTOR& offset, Single distance,
                   Single turn, VBool buildSkyView) {
  Camera.Target = target;
  Camera.Offset = offset;
  Camera.Angles = angles;
  Camera.Distance = distance;
  Camera.Turn = turn;
  // In mode 0 the new values are stored, but the eye, the matrices and the device's view stay as
  // they were.
  if (Camera.Mode == 0) return;
  // Turns the direction from target to eye at rest, then goes the distance along it: with angles
  // 0, target (10, 0, 0) and distance 5 the eye lands at (10, 0, -5).
  D3DVECTOR toEye = RotateByAngles(angles.y, angles.x, D3DVECTOR{0, 0, -1});
  Camera.Eye = VecAdd(target, VecScale(toEye, distance));
  ViewMatrix = BuildViewMatrix(Camera.Eye, angles, offset);
  SetViewTransform(ViewMatrix);
  LastViewMatrix = ViewMatrix;
  // This second build writes the camera's axes again, but from the same angles, so they keep their
  // values. Without the flag SkyViewMatrix keeps its earlier turn.
  if (IsTrue(buildSkyView)) SkyViewMatrix = BuildViewMatrix(D3DVECTOR{}, angles, D3DVECTOR{});
  BillboardCorners = BuildBillboardMatrix(QuadCorners, angles);
}

void RotateCamera(Single dYaw, Single dPitch, Single dRoll, Single dDistance) {
  Single& distance = Camera.Distance;
  distance = static_cast<Single>(double(distance) + dDistance);
  // The upper limit is tested last, so it wins if the two limits ever cross.
  if (distance < Camera.MinDistance) distance = Camera.MinDistance;
  if (distance > Camera.MaxDistance) distance = Camera.MaxDistance;
  // Each angle is corrected by one turn at most; yaw and roll may rest at exactly 360.
  Single& roll = Camera.Angles.z;
  roll = static_cast<Single>(double(roll) + dRoll);
  if (roll < 0) roll = static_cast<Single>(double(roll) + 360);
  if (roll > 360) roll = static_cast<Single>(double(roll) - 360);
  Single& pitch = Camera.Angles.x;
  pitch = static_cast<Single>(double(pitch) + dPitch);
  // Both tests run in turn, which keeps a pitch of 0 at 0: it is raised to 360 and then brought
  // back. A pitch of -5 becomes 355, and 365 becomes 5.
  if (pitch <= 0) pitch = static_cast<Single>(double(pitch) + 360);
  if (pitch >= 360) pitch = static_cast<Single>(double(pitch) - 360);
  Single& yaw = Camera.Angles.y;
  yaw = static_cast<Single>(double(yaw) + dYaw);
  if (yaw < 0) yaw = static_cast<Single>(double(yaw) + 360);
  if (yaw > 360) yaw = static_cast<Single>(double(yaw) - 360);
  D3DVECTOR target = Camera.Target, angles = Camera.Angles, offset = Camera.Offset;
  SetCameraView(target, angles, offset, Camera.Distance, Camera.Turn, Camera.SkyViewUpdate);
}

// Builds the view again from the stored values, except when the target is exactly (0, 0, 0);
// RotateCamera has no such exception.
void UpdateCamera() {
  if (IsOrigin(Camera.Target)) return;
  D3DVECTOR target = Camera.Target, angles = Camera.Angles, offset = Camera.Offset;
  SetCameraView(target, angles, offset, Camera.Distance, Camera.Turn, Camera.SkyViewUpdate);
}

void ResetSavedViews() { SavedViews.assign(1, SavedView{}); }

void ResetCameraState() {
  Camera = CameraRec{};
  ViewMatrix = LastViewMatrix = CullMatrix = SkyViewMatrix = BillboardMatrix = BillboardCorners = D3DMATRIX{};
  for (D3DMATRIX& m : PlaneMatrices) m = D3DMATRIX{};
  ResetSavedViews();
}

// Saving above the last slot grows the list, and the slots in between get default views: with only
// slot 0 present, saving slot 3 also makes slots 1 and 2, both with mode 0.
void SaveView(Integer slot) {
  if (slot < 0) return;
  if (static_cast<size_t>(slot) >= SavedViews.size()) SavedViews.resize(static_cast<size_t>(slot) + 1);
  SavedView& view = SavedViews[static_cast<size_t>(slot)];
  view.X1 = static_cast<Integer>(Viewport.X);
  view.Y1 = static_cast<Integer>(Viewport.Y);
  view.X2 = static_cast<Integer>(Viewport.X + Viewport.Width);
  view.Y2 = static_cast<Integer>(Viewport.Y + Viewport.Height);
  view.Mode = Camera.Mode;
  view.Eye = Camera.Eye;
  view.Target = Camera.Target;
  view.Offset = Camera.Offset;
  view.Distance = Camera.Distance;
  view.Turn = Camera.Turn;
  view.Angles = Camera.Angles;
}

void RestoreView(Integer slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= SavedViews.size()) return;
  const SavedView view = SavedViews[static_cast<size_t>(slot)];
  // The mode goes first because SetCameraView reads it to decide whether to build anything.
  Camera.Mode = view.Mode;
  SetViewport(view.X1, view.Y1, view.X2, view.Y2);
  // SetCameraView works the eye out again, except in mode 0, where this saved value is what
  // remains.
  Camera.Eye = view.Eye;
  SetCameraView(view.Target, view.Angles, view.Offset, view.Distance, view.Turn, kTrue);
}

// Points are row vectors here, so m[row][column] sends input axis row to output axis column. With
// distance 10 the point (3, 7, 5) becomes (3, 5, 10) from the top, (5, 7, 10) from the side and
// (3, 7, 10) from the front.
void SetupPlaneMatrices(Single distance) {
  for (D3DMATRIX& m : PlaneMatrices) m = ZeroMatrix();
  D3DMATRIX& top = PlaneMatrices[1];
  top.m[0][0] = 1;
  top.m[2][1] = 1;
  D3DMATRIX& side = PlaneMatrices[2];
  side.m[2][0] = 1;
  side.m[1][1] = 1;
  D3DMATRIX& front = PlaneMatrices[3];
  front.m[0][0] = 1;
  front.m[1][1] = 1;
  for (int i = 1; i <= 3; ++i) {
    // The dropped axis adds nothing to the output z, so every point lands at this one depth.
    PlaneMatrices[i].m[3][2] = distance;
    PlaneMatrices[i].m[3][3] = 1;
  }
}
