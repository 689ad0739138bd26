// Graphics start-up, display and shutdown: the logged start-up sequence mapped onto the GL
// display, its failure report, the restart, the gamma connection and the lost-display wait.
//
// Every step sets GraphicsStep before its work and writes its line when it completes; a failing
// step (a refused platform call, a failed check, or the failure seam) leaves the sequence for the
// failure path, which writes the step's "FAILED" line and the report from "ddErrors.dat".
#include <functional>

#include "core/paths.h"
#include "engine/camera.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/graphics_internal.h"
#include "engine/music.h"
#include "engine/vertices.h"
#include "platform/gl_display.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"

// Brings the display up in a fixed order (frame, device and Z-buffer, engine defaults, surfaces,
// textures) and stops at the first part that returns false. The parts are chains of RunStep calls
// that share GraphicsStep and GraphicsFailure, and ReportGraphicsFailure builds its report from
// those two. RestartGraphics tears everything down and runs the same chain in its short form,
// which keeps the gamma levels and leaves the lights to be applied again afterwards. Once running,
// FlipDisplay presents each frame and WaitForDisplay holds the caller while the window can't be
// shown.
VBool GraphicsReady = kFalse;
VBool DisplayLost = kFalse;
std::string GraphicsStep;
Integer PixelFormat16 = 0;
VBool GammaSupported = kFalse;
GraphicsFaultSeam GraphicsFaults;
StartupLog DDLog;
Long GraphicsFailure = 0;

namespace {

// Upper bound of one wait, so the loop in WaitForDisplay looks at the window again even when no
// event arrives.
constexpr int kLostDisplayWaitMs = 250;
constexpr const char* kHardwareDevice = "IID_IDirect3DHALDevice";
constexpr const char* kSoftwareDevice = "IID_IDirect3DRGBDevice";

std::vector<std::string> DeviceList() {
  if (GraphicsFaults.softwareDeviceOnly) return {kSoftwareDevice};
  return {kSoftwareDevice, kHardwareDevice};
}

// One logged step: on success its line is the step text and "OK", or "OK, " and the detail
// that the work leaves.
bool RunStep(const std::string& text, Long error, const std::function<bool(std::string& detail)>& work) {
  // Set before anything can fail: the injected-failure test compares this text, and the "FAILED"
  // line is written from it later.
  GraphicsStep = text;
  // An injected failure skips the work and has already set GraphicsFailure to its own number, so
  // error is not used here.
  if (GraphicsStepInjectedFailure()) return false;
  std::string detail;
  if (!work(detail)) {
    // No log line is written here. GraphicsStep still names this step when ReportGraphicsFailure
    // runs.
    GraphicsFailure = error;
    return false;
  }
  WriteGraphicsStep(detail.empty() ? "OK" : "OK, " + detail);
  return true;
}

// For work without a detail. The overload is picked by whether the callable accepts a string, so
// CheckPixelFormat goes to the one above.
bool RunStep(const std::string& text, Long error, const std::function<bool()>& work) {
  return RunStep(text, error, [&](std::string&) { return work(); });
}

// The failure path: the step's "FAILED" line, the error's record, one message box.
bool ReportGraphicsFailure() {
  WriteGraphicsStep("FAILED");
  // An unknown number yields the table's last record, and a missing table or the number 0 yields
  // empty fields, so the report is written in any case.
  GraphicsError error = FindGraphicsError(GraphicsFailure);
  WriteLogLine(DDLog, "");
  WriteLogLine(DDLog, "Error Code: " + error.Code);
  WriteLogLine(DDLog, "Error ID: " + std::to_string(error.Id));
  WriteLogLine(DDLog, "Error Number: " + std::to_string(error.Number));
  WriteLogLine(DDLog, "Hexadecimal: " + error.Hexadecimal);
  WriteLogLine(DDLog, error.Description);
  CloseStartupLog(DDLog);
  ShowMessageBox("Kalvyn", "Unable to initialize graphics library, See DDlog.txt in data folder for more details");
  // The result is constant so that InitGraphics can return this call directly.
  return false;
}

// Reads BPP after SetDisplayMode, which may have lowered it to 16, so the check covers the
// fallback too.
bool CheckPixelFormat(std::string& detail) {
  if (BPP != 16) {
    PixelFormat16 = 0;
    detail = "not using 16-bit mode";
    return true;
  }
  // The green mask tells the layouts apart: 0x3E0 has five bits set (555), 0x7E0 has six (565).
  // Another mask fails the step.
  uint32_t green = GraphicsFaults.greenMask16 ? static_cast<uint32_t>(GraphicsFaults.greenMask16) : FrameGreenMask();
  if (green == 0x3E0) PixelFormat16 = 555;
  else if (green == 0x7E0) PixelFormat16 = 565;
  else return false;
  detail = std::to_string(PixelFormat16) + " mode found";
  return true;
}

bool BuildDisplay() {
  // The error argument is evaluated before the step runs, so a closed window is reported as such
  // and not as a context failure.
  if (!RunStep("create direct draw object...", Platform.windowOpen ? kErrNoContext : kErrNoWindow,
               [] { return CreateDisplayContext(); }))
    return false;
  // The window is full-screen already (or hidden, in tests); nothing more to take.
  if (!RunStep("set co-operative level...", kErrNoContext, [] { return DisplayContextExists(); })) return false;
  // Not wrapped in RunStep: it writes its own log lines, may try two depths and sets
  // GraphicsFailure itself.
  if (!SetDisplayMode(BPP)) return false;
  if (!RunStep("Creating primary surface...", kErrNoFrameBuffer, [] { return CreateFrameColour(); })) return false;
  if (!RunStep("Creating the backbuffer...", kErrNoFrameBuffer, [] {
        if (!CreateFrameObject()) return false;
        // kFrameSurface is -1, so the "> 0" tests in ShutdownGraphics pass over the frame and
        // don't release it as an image.
        Surfaces[0].Surface = kFrameSurface;
        return true;
      }))
    return false;
  if (!RunStep("getting backbuffer information...", kErrNoFrameBuffer, [] {
        int width = 0, height = 0;
        if (!ReadFrameSize(width, height)) return false;
        Surfaces[0].Desc = SurfaceDesc{width, height};
        return true;
      }))
    return false;
  // Black is the key of every surface, the frame's included; there is nothing to set.
  if (!RunStep("setting backbuffer colour key...", kErrGeneric, [] { return true; })) return false;
  // With error 0 a failure here has no record to look up, and the report's fields stay empty.
  if (!RunStep("Checking 16-bit mode...", 0, CheckPixelFormat)) return false;
  WriteLogLine(DDLog, "");
  return true;
}

bool BuildDevice() {
  WriteLogLine(DDLog, "***Initializing Direct 3D***");
  if (!RunStep("create direct 3D object...", kErrNoContext, [] { return DisplayHasDevice(); })) return false;
  std::vector<std::string> devices = DeviceList();
  // The software name is the fallback; the loop replaces it when the hardware name is listed. The
  // choice only goes into the log line.
  std::string chosen = kSoftwareDevice;
  for (const std::string& device : devices)
    if (device == kHardwareDevice) chosen = device;
  if (!RunStep("enumerating devices...", kErrGeneric, [&](std::string& detail) {
        detail = chosen + " found ";
        return true;
      }))
    return false;
  // The Z-buffer formats are those of the last device of the list: the GL device itself.
  Long depth = 0;
  if (!RunStep("Searching for compatible Z-buffer...", kErrNoZBuffer, [&](std::string& detail) {
        std::vector<Long> depths = GraphicsFaults.zBufferDepths;
        if (depths.empty())
          for (int offered : FrameDepthFormats()) depths.push_back(offered);
        // A result of 0 doesn't fail this step. It is logged as "0bit Z-buffer found", and the
        // next step then fails on depth > 0.
        depth = ChooseZBufferDepth(depths, BPP);
        detail = std::to_string(depth) + "bit Z-buffer found";
        return true;
      }))
    return false;
  if (!RunStep("creating Z-buffer...", kErrNoZBuffer, [&] { return depth > 0 && CreateFrameDepth(depth); })) return false;
  if (!RunStep("attaching to Z-backbuffer...", kErrNoFrameBuffer, [] { return AttachFrameDepth(); })) return false;
  if (!RunStep("creating the 3D device...", kErrGeneric, [] {
        if (!CreateDeviceDefaults()) return false;
        // The reset belongs before BuildEngineDefaults, which puts the viewport, transforms and
        // render states into the same RenderState.
        ResetDeviceState(RenderState);
        SetPresentInterval((FlipMode & 8) == 0);
        return true;
      }))
    return false;
  WriteLogLine(DDLog, "");
  return true;
}

bool BuildEngineDefaults(bool full) {
  WriteLogLine(DDLog, "***Initializing Display Engine***");
  if (!RunStep("checking for gamma support...", kErrGeneric, [](std::string& detail) {
        CheckGammaSupport();
        detail = IsTrue(GammaSupported) ? "hardware supports gamma" : "hardware does not support gamma";
        return true;
      }))
    return false;
  // Relies on the step above having set GammaSupported. Without support the step is skipped, with
  // no log line and no failure.
  if (IsTrue(GammaSupported) && !RunStep("initializing gamma controls...", kErrGeneric, [&] {
        // Passing full as resetLevels means a restart keeps the current and target levels and only
        // applies the ramp again.
        InitGammaControls(0, false, false, full);
        return true;
      }))
    return false;
  if (full) ResetSavedViews();
  // Has to stand before the projection step, which reads the viewport's width and height.
  SetViewport(0, 0, 1024, 768);
  if (!RunStep("initializing geometry...", kErrGeneric, [] {
        InitQuadCorners();
        WorldMatrix = IdentityMatrix();
        SetWorldTransform(WorldMatrix);
        return true;
      }))
    return false;
  if (!RunStep("initializing projection...", kErrGeneric, [] {
        SetProjection(0.01f, 512, 45, 1.0f, false);
        return true;
      }))
    return false;
  if (full && !RunStep("initializing camera...", kErrGeneric, [] {
        SetCameraMode(0, 0, 3);
        InitCamera(50);
        return true;
      }))
    return false;
  if (!RunStep("initializing lighting...", kErrGeneric, [&] {
        SetRenderState(RenderStateId::Dither, IsTrue(DitherEnable));
        SetRenderState(RenderStateId::ShadeMode, 2);  // Gouraud
        SetRenderState(RenderStateId::Ambient, ColorARGB(0.1f, 0.1f, 0.1f, 0).value);
        // A restart leaves the light list alone here; RestartGraphics calls ReapplySceneLights
        // once the start-up has succeeded.
        if (full) {
          Lights.Clear();
          SetLight(1, D3DVECTOR{-200, 200, -200}, D3DVECTOR{1, -1, 1}, 1, 1, 1, 1, 6400, 0, 0, 0, 1);
        }
        return true;
      }))
    return false;
  if (full && !RunStep("initializing fonts...", kErrNoFont, [] {
        SetupFont(0, "Courier New", false, false, false);
        SetupFont(1, "Courier New", true, false, false);
        SetupFont(2, "Courier New", false, true, false);
        SetupFont(3, "Courier New", false, false, true);
        SetupFont(4, "Courier New", true, true, false);
        SetupFont(5, "Courier New", false, true, true);
        SetupFont(6, "Symbol", false, false, false);
        SetupFont(7, "Symbol", true, false, false);
        // Only opening the fonts decides whether this step succeeds; the SetupFont calls return
        // nothing that is tested.
        return OpenTextFonts(GraphicsPath);
      }))
    return false;
  WriteLogLine(DDLog, "");
  return true;
}

}  // namespace

void WriteGraphicsStep(const std::string& result) { WriteLogLine(DDLog, GraphicsStep + result); }

// The whole step text must match, including the depth in a display mode step. An empty failingStep
// turns the injection off.
bool GraphicsStepInjectedFailure() {
  if (GraphicsFaults.failingStep.empty() || GraphicsStep != GraphicsFaults.failingStep) return false;
  GraphicsFailure = GraphicsFaults.failingError;
  return true;
}

// Depths {16, 24, 32} with bpp 24 give 24: 16 is taken first, 24 replaces it and 32 is above the
// limit. Depths {24, 32} with bpp 16 give 0.
Long ChooseZBufferDepth(const std::vector<Long>& depths, Long bpp) {
  Long best = 0;
  for (Long depth : depths)
    if (depth >= best && depth <= bpp) best = depth;
  return best;
}

bool InitGraphics(bool fullStartup) {
  OpenStartupLog(DDLog, DataPath + "Logs/DDlog.txt");
  GraphicsFailure = 0;
  WriteLogLine(DDLog, "***Initializing Direct Draw***");
  // The order matters, as each part builds on the one before; the || chain keeps a later part from
  // running after a failure.
  if (!BuildDisplay() || !BuildDevice() || !BuildEngineDefaults(fullStartup)) return ReportGraphicsFailure();
  WriteLogLine(DDLog, "***Initializing Graphics***");
  if (!LoadSurfaces(fullStartup)) return ReportGraphicsFailure();
  WriteLogLine(DDLog, "");
  WriteLogLine(DDLog, "***Initializing Textures***");
  if (!LoadTextures(fullStartup)) return ReportGraphicsFailure();
  WriteLogLine(DDLog, "");
  WriteLogLine(DDLog, "graphics engine initialized OK");
  GraphicsReady = kTrue;
  CloseStartupLog(DDLog);
  return true;
}

bool SetDisplayMode(Long bpp) {
  auto stepText = [](Long depth) { return "set to 1024x768x" + std::to_string(depth) + "-bit display mode..."; };
  auto refused = [](Long depth) {
    // The injected refusals are tested first, so a depth listed there never reaches
    // SelectFrameDepth.
    for (Long refusedDepth : GraphicsFaults.refusedDepths)
      if (refusedDepth == depth) return true;
    return !SelectFrameDepth(depth);
  };
  GraphicsStep = stepText(bpp);
  if (GraphicsStepInjectedFailure()) return false;
  if (refused(bpp)) {
    WriteGraphicsStep("FAILED");
    // The fallback is lasting: the pixel format check, the Z-buffer search and later restarts read
    // this BPP. A refused 32 logs a "FAILED" line for 32, then "OK" for 16.
    BPP = 16;
    GraphicsStep = stepText(16);
    if (GraphicsStepInjectedFailure()) return false;
    // The "FAILED" line for 16 is left to the caller's failure path, since GraphicsStep already
    // holds that text.
    if (refused(16)) {
      GraphicsFailure = kErrUnsupportedMode;
      return false;
    }
  }
  WriteGraphicsStep("OK");
  return true;
}

bool RestartGraphics() {
  ShutdownGraphics();
  // On failure the log and message box are already done and the scene's lights are not touched.
  if (!InitGraphics(false)) return false;
  ReapplySceneLights();
  return true;
}

void CheckGammaSupport() { GammaSupported = ToVBool(!GraphicsFaults.noGammaSupport); }

void InitGammaControls(Integer command, bool fadeMusic, bool fadeSound, bool resetLevels) {
  if (!IsTrue(GammaSupported)) return;
  Gamma.Control = true;
  if (resetLevels) {
    // Brightness 0 makes the ramp black, and with Target equal to Current, UpdateFade moves
    // nothing until a caller sets another target.
    Gamma.Current = MakeGammaLevels(GammaRed, GammaGreen, GammaBlue, 0);
    Gamma.Target = Gamma.Current;
  }
  Gamma.FadeMusic = ToVBool(fadeMusic);
  Gamma.FadeSound = ToVBool(fadeSound);
  Gamma.PendingCommand = command;
  Gamma.Fading = kFalse;
  Gamma.FadeFinished = kFalse;
  // Needed without a reset too: it rebuilds the ramp from the kept levels and hands it to the
  // present pass.
  SetGammaRamp(Gamma.Current.Red, Gamma.Current.Green, Gamma.Current.Blue, Gamma.Current.Brightness);
}

bool IsDisplayOk() { return Platform.windowOpen && !Platform.windowMinimized && !Platform.windowHidden; }

void ShutdownGraphics() {
  for (SurfaceEntry& entry : Surfaces) {
    if (entry.Surface > 0) ReleaseImage(entry.Surface);
    // Clearing the id keeps a second shutdown from releasing the image twice. Name and size stay
    // in the slot for the reload.
    entry.Surface = 0;
  }
  for (Long i = 0; i <= Textures.Upper(); ++i)
    if (Textures[i].Surface > 0) ReleaseImage(Textures[i].Surface);
  Textures.Clear();
  // Drops the texture binding after the images are released and before the display itself is
  // destroyed.
  SetDeviceTexture(0);
  DestroyDisplay();
  CloseTextFonts();
  CloseStartupLog(DDLog);
}

void FlipDisplay() {
  // The options screen changes FlipMode while the game runs: 1 waits for the vertical blank, 8 not.
  bool verticalSync = (FlipMode & 8) == 0;
  // SetPresentInterval stands first so that it runs on every flip, recorder or not; the state is
  // recorded only when it returns true.
  if (SetPresentInterval(verticalSync) && Draw3DRecorder)
    RecordDeviceState(RenderStateId::PresentInterval, verticalSync ? 1 : 0);
  if (Draw3DRecorder) RecordDeviceFlip();
  PresentFrame();
}

bool WaitForDisplay() {
  // Handles waiting events first, so that the window flags tested below are current.
  PumpEvents();
  DisplayLost = kFalse;
  // A pending quit ends the wait even when this frame's input step has already taken it.
  while (!IsDisplayOk() && !Platform.quitPending) {
    WaitForEvents(kLostDisplayWaitMs);
    DisplayLost = kTrue;
    PauseMusic();
  }
  // True needs both a round of the loop and a usable window. A quit during the loss returns false
  // and leaves DisplayLost set.
  if (!IsTrue(DisplayLost) || !IsDisplayOk()) return false;
  DisplayLost = kFalse;
  return true;
}
