// The mouse camera control: the wheel zooms, a right-button drag turns the camera, and a drag
// with both buttons zooms. A drag counts from the second frame of the press, so a plain right
// click never turns the camera.
#include "engine/camera.h"
#include "engine/input.h"

bool MouseCameraControl() {
  if (!Camera.UserControl) return false;
  if (MouseWheel != 0) {
    // A frame with wheel movement never drags, even when zooming is off.
    if (!Camera.ZoomControl) return false;
    // Forward turns come closer; the step shrinks as the reported movement grows.
    RotateCamera(0, 0, 0, static_cast<Single>(-(static_cast<double>(Camera.Distance) / MouseWheel) * 15));
    return true;
  }
  if (!(MouseHeldFrames[2] > 1 && MouseMoved)) return false;
  double yaw = 0, pitch = 0, distance = 0;
  if (MouseHeldFrames[1] != 0) {
    // Both buttons: dragging down moves away, up comes closer.
    if (Camera.ZoomControl && MouseDY != 0) distance = Camera.Distance / (1024.0 / MouseDY) * 5;
  } else {
    if (Camera.YawControl) yaw = MouseDX * 0.333;
    if (Camera.PitchControl) pitch = MouseDY * 0.333;
  }
  RotateCamera(static_cast<Single>(yaw), static_cast<Single>(pitch), 0, static_cast<Single>(distance));
  return true;
}
