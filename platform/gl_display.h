// The display in place of DirectDraw's exclusive mode: one GL compatibility context on the game
// window (platform/window.h) and one 1024 x 768 frame buffer object that everything renders
// into. The present pass scales the frame letterboxed into the window and applies the gamma ramp
// there (the desktop's ramp is never touched), then swaps.
//
// The frame is built in the steps of the graphics start-up, each of which can fail on its own:
// context, colour format by depth (16 bits: 5-6-5, 24: 8-8-8, 32: 8-8-8-8), colour buffer, frame
// buffer object, depth buffer, attachment, device defaults. DestroyDisplay undoes all of it.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

bool CreateDisplayContext();            // false without a game window or when GL refuses
bool DisplayContextExists();
bool DisplayHasDevice();                // the context offers what the device needs (GL 3.2)
bool SelectFrameDepth(int bitsPerPixel);  // false for a depth the frame cannot have
bool CreateFrameColour();
bool CreateFrameObject();
bool ReadFrameSize(int& width, int& height);
uint32_t FrameGreenMask();              // the green bits as a 16-bit pixel mask, 0 above 16 bits
std::vector<int> FrameDepthFormats();   // depth-buffer depths the device offers
bool CreateFrameDepth(int depthBits);
bool AttachFrameDepth();                // false when the frame is not complete
bool CreateDeviceDefaults();            // present pass, samplers, default GL state
void DestroyDisplay();                  // everything above, the context last

// Waits for the vertical blank at each swap or not; true when that changed the swap interval
// (false without a context, or when it already was so).
bool SetPresentInterval(bool waitForVerticalBlank);
// The gamma ramp the present pass applies: 256 levels per channel, 0..65535.
void SetPresentRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue);
void PresentFrame();

// Pixels of the frame as 0xAARRGGBB, row by row from the top (tests and the frame copies).
void ReadFramePixels(int x, int y, int width, int height, std::vector<uint32_t>& out);
// Pixels as the present pass puts them into the window (ramp applied), without swapping.
void ReadPresentedPixels(int x, int y, int width, int height, std::vector<uint32_t>& out);
