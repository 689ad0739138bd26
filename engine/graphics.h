// The display: graphics start-up, display and shutdown; the gamma ramp and fades; the surface
// table and textures; colours and 2D drawing; frame set-up; sprites, the line chart and the
// cursor. The render states and draw calls live in engine/renderstate.h.
//
// Everything renders into one 1024 x 768 frame (surface slot 0) that FlipDisplay presents into
// the window through the emulated gamma ramp. Surfaces 1..11 are CPU images with black as the
// transparent colour. Vertex colours are ARGB (ColorARGBValue); the 2D operations take Windows
// colour values 0x00BBGGRR (SurfaceColor, built by RGB).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/types.h"
#include "engine/renderstate.h"
#include "platform/gl_images.h"

// ---- Start-up, display and shutdown -----------------------------------------------------------

extern VBool GraphicsReady;       // set by the first successful InitGraphics, never cleared
extern VBool DisplayLost;         // set and cleared by the frame renderers while the display is lost
extern std::string GraphicsStep;  // the start-up step under way (its log text)
extern Integer PixelFormat16;     // 555 or 565 at 16 bits per pixel, else 0
extern VBool GammaSupported;      // the display can apply the gamma ramp

// Builds the display, the device and the 3D defaults, loads the surfaces and textures and writes
// "Logs/DDlog.txt"; the full start-up (true) also sets up the camera, the lights and the fonts.
// On a failure it reports in the log and with one message box and returns false: the caller
// then ends the program at once.
bool InitGraphics(bool fullStartup);
bool SetDisplayMode(Long bpp);  // 1024 x 768 at bpp bits, falling back to 16; false on failure
bool RestartGraphics();         // shutdown, then the short start-up, then the scene's lights again
void CheckGammaSupport();
void InitGammaControls(Integer command, bool fadeMusic, bool fadeSound, bool resetLevels);
bool IsDisplayOk();             // false while the window is minimised or hidden
void ShutdownGraphics();        // releases surfaces, textures and the device
void FlipDisplay();             // presents the frame into the window

// The frame renderers' wait for a lost display: yields to the event queue once and, while the
// display is lost, blocks on events (with a timeout) with DisplayLost set and the music paused.
// A pending quit (Platform.quitPending, whoever took its request) ends the wait at once. True
// when the display was lost and is back: the caller then restarts the graphics, restores the
// window surfaces, restarts the frame timer and the music.
bool WaitForDisplay();

// One record of "ddErrors.dat": the report a failure writes.
struct GraphicsError {
  std::string Code;
  Long Number = 0;
  std::string Hexadecimal;
  Long Id = 0;
  std::string Description;
};
// The record for an error number: the matching one, else the file's last; empty fields for the
// number 0 and when the file is missing; a malformed record ends the reading.
GraphicsError FindGraphicsError(Long number);

// Error numbers the start-up reports: 0x8A7F0000 plus the id of their record in "ddErrors.dat"
// (content/errors/ddErrors.txt), negative like every failing platform result.
constexpr Long DisplayError(uint32_t id) { return static_cast<Long>(0x8A7F0000u + id); }
constexpr Long kErrNoWindow = DisplayError(2);
constexpr Long kErrNoContext = DisplayError(3);
constexpr Long kErrUnsupportedMode = DisplayError(4);
constexpr Long kErrNoFrameBuffer = DisplayError(5);
constexpr Long kErrNoZBuffer = DisplayError(6);
constexpr Long kErrNotFound = DisplayError(8);
constexpr Long kErrInvalidBitmap = DisplayError(9);
constexpr Long kErrNoFont = DisplayError(16);
constexpr Long kErrGeneric = DisplayError(0xFFFF);

// Failure injection for tests: what the display refuses or reports.
struct GraphicsFaultSeam {
  std::vector<Long> refusedDepths;   // SetDisplayMode refuses these colour depths
  std::string failingStep;           // the step with this log text fails ...
  Long failingError = 0;             // ... with this error number
  Long greenMask16 = 0;              // replaces the 16-bit frame's green mask when not 0
  bool noGammaSupport = false;       // the display has no gamma ramp
  bool softwareDeviceOnly = false;   // the device list lacks the hardware device
  std::vector<Long> zBufferDepths;   // replaces the device's Z-buffer depths when not empty
};
extern GraphicsFaultSeam GraphicsFaults;

// The Z-buffer search: the deepest depth not above bpp, the later of equals; 0 when none.
Long ChooseZBufferDepth(const std::vector<Long>& depths, Long bpp);

// ---- Gamma ramp and fades -----------------------------------------------------------------------

struct GammaLevels {
  Single Red = 0, Green = 0, Blue = 0;  // offsets in units of the full range; 0 neutral
  Single Brightness = 0;                // factor on the whole ramp, 0 black .. 1
};

struct DDGAMMARAMP {
  uint16_t Red[256] = {}, Green[256] = {}, Blue[256] = {};
};

struct GammaRec {
  bool Control = false;  // the display's ramp is taken (InitGammaControls)
  DDGAMMARAMP Ramp;
  GammaLevels Current, Target;
  VBool FadeMusic = kFalse, FadeSound = kFalse;
  Integer PendingCommand = 0;  // parked by a screen change until the fade to black completes
  VBool Fading = kFalse;       // some level moved in the last UpdateFade
  VBool FadeFinished = kFalse; // the levels came to rest in the last UpdateFade
};
extern GammaRec Gamma;

GammaLevels MakeGammaLevels(Single red, Single green, Single blue, Single brightness);
void SetGammaRamp(Single red, Single green, Single blue, Single brightness);
void UpdateFade();  // once per frame: moves Current toward Target by 0.002 per ms of FrameMs
Integer LoWord(Long value);

// ---- Surface table and textures -----------------------------------------------------------------

struct SurfaceDesc {
  Long Width = 0, Height = 0;  // kept across loads: a reload with 0 x 0 keeps the last size
};

struct SurfaceEntry {
  std::string Name;  // bitmap name without folder and ".bmp"; empty = free slot
  Integer Width = 0, Height = 0;
  SurfaceDesc Desc;
  ImageId Surface = 0;  // 0 while not loaded; kFrameSurface for slot 0
};
constexpr ImageId kFrameSurface = -1;  // slot 0's surface: the frame itself

constexpr int kSurfaceSlots = 12;
// Slot 0 the frame; 1, 2 full-screen GUI canvases; 3..10 the GUI windows; 11 the cursor sheet.
extern std::array<SurfaceEntry, kSurfaceSlots> Surfaces;
// Entry i of the texture list lives at index i + 5; indexes 0..5 stay empty.
extern List<SurfaceEntry> Textures;

void DefineSurface(Integer slot, const std::string& name, Long width, Long height);
bool LoadSurface(Integer slot, const std::string& name, Integer width, Integer height);  // false: no bitmap
bool LoadSurfaces(bool full);
// Empties the slot's surface (a closed window); its name and size stay, as a restart reloads them.
void ReleaseSurface(Integer slot);
bool LoadTexture(Integer index, const std::string& name, Integer size);
bool LoadTextures(bool full);

// ---- Colours and 2D drawing ---------------------------------------------------------------------

ColorARGBValue ColorARGB(Single r, Single g, Single b, Single a);  // channels 0..1, clamped
ColorARGBValue RGB24(Single r, Single g, Single b);
Long RGB16(Single r, Single g, Single b);  // the 16-bit pixel of PixelFormat16
ColorARGBValue ColorHSV(Integer hue, Single saturation, Single value, Single alpha);
void HSVToRGB(Integer hue, Single saturation, Single value, Single& r, Single& g, Single& b);
SurfaceColor RGB(Long red, Long green, Long blue);  // channels 0..255, clamped

struct FontEntry {
  std::string Face;  // "Courier New" or "Symbol"; both are drawn with Liberation Mono
  Integer Size = 10;
  bool Bold = false, Italic = false, Underline = false;
  bool Created = false;
};
extern std::array<FontEntry, 8> Fonts;

void SetupFont(Integer index, const std::string& face, bool bold, bool italic, bool underline);
void DrawText2D(Integer surface, Integer x, Integer y, const std::string& text, Integer font, Integer size,
                SurfaceColor colour, bool shadow);
void DrawLine2D(Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, SurfaceColor colour, Integer width);
// Fill styles: 0 solid, 1 none, 2 horizontal, 3 vertical, 4 upward diagonal, 5 downward
// diagonal, 6 cross, 7 diagonal cross hatching.
void DrawBox2D(Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, SurfaceColor lineColour,
               SurfaceColor fillColour, Integer lineWidth, Integer fillStyle);
void DrawRoundedBox2D(Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, Integer cornerWidth,
                      Integer cornerHeight, SurfaceColor lineColour, SurfaceColor fillColour, Integer lineWidth,
                      Integer fillStyle);
// Copies the source rectangle to (x, y), clipped to both surfaces; transparent leaves black out.
void BlitSurface(Integer dest, Integer x, Integer y, Integer source, Integer sx, Integer sy, Integer width,
                 Integer height, bool transparent);

// Test seam: every 2D drawing call is reported here (then drawn) while a recorder is set.
// (x1, y1)-(x2, y2) is the line, the box, or the blit's destination rectangle; a text has
// x2 = x1, y2 = y1. Boxes report their line colour.
struct Draw2DCall {
  enum Kind { Text, Line, Box, RoundedBox, Blit } kind = Text;
  Integer surface = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  SurfaceColor colour;
  Integer font = 0, size = 0;  // a text's font index and point size
  bool shadow = false;         // a text drawn over its shadow
  // A blit's source: the surface and the rectangle (sourceX, sourceY, width, height) as given.
  Integer source = 0, sourceX = 0, sourceY = 0, width = 0, height = 0;
  bool transparent = false;
};
void SetDraw2DRecorder(std::function<void(const Draw2DCall&)> recorder);  // nullptr stops

// ---- Frame set-up -------------------------------------------------------------------------------

extern D3DVIEWPORT7 Viewport;        // the viewport last set by SetViewport
extern D3DMATRIX ProjectionMatrix;   // the projection last built by SetProjection

void ClearScreen(Long colour, Single z, Long stencil);  // colour and Z of the whole frame
void ClearZBuffer();
void ClearZBufferRect(Long x, Long y, Long width, Long height);  // depth of one rectangle only, whatever the viewport
void SetViewport(Integer x1, Integer y1, Integer x2, Integer y2);  // a reversed rectangle changes nothing
void SetProjection(Single nearZ, Single farZ, Integer fieldOfView, Single aspect, bool normalise);

// ---- Sprites, line chart and cursor -------------------------------------------------------------

struct ChartPoint {
  Single X = 0, Y = 0;
};

// One textured, tinted quad over (x, y)-(x + width, y + height), turned clockwise by rotation
// degrees about its centre. Blend modes: 0 opaque keyed, 1 translucent keyed, 2 additive by its
// own colour, 3 additive, 4 screen, 5 darken; another value keeps the last pass's states.
// Texture 0 keeps the device's current texture.
void DrawSprite(Integer x, Integer y, Integer width, Integer height, Integer texture, Single tu0, Single tv0,
                Single tu1, Single tv1, Integer blendMode, Single a, Single r, Single g, Single b, Single rotation);
// The screen-space render state of blend preset blendMode (0..5; another value sets nothing), as
// DrawSprite sets it before its quad.
void SetSpriteRenderStates(Integer blendMode);
// Paints a chart of the points (all of them, in drawing order) on a surface. Colour modes:
// 0 colour 1, 1 colour 1 by value, 2 colour 1 to 2 by value, 3 red-yellow-green, 4 green-yellow-
// red, 5 by horizontal position. An empty range draws nothing.
void DrawLineChart(Integer surface, const std::vector<ChartPoint>& points, Integer x, Integer y, Integer width,
                   Integer height, Single xMin, Single xMax, Single yMin, Single yMax, bool background,
                   Integer xLabels, Integer yLabels, Integer gridSpacing, Single markerX, Single markerY,
                   SurfaceColor markerColour, Integer colourMode, Single r1, Single g1, Single b1, Single r2,
                   Single g2, Single b2);
std::string FormatChartLabel(Single value);  // masks "0" below 1000, thousands in "0.0" above
void DrawCursor();  // the cursor and the tooltip, last thing of every frame
