// The game window, the event pump, the quit signals and the farewell window.
#include "platform/window.h"

#include <csignal>

#include <dlfcn.h>
#include <link.h>

#include "platform/input.h"
#include "platform/window_internal.h"

PlatformState Platform;

namespace {
SDL_Window* gameWindow = nullptr;
FarewellWindowSeam farewellSeam;
volatile std::sig_atomic_t quitSignalled = 0;
volatile std::sig_atomic_t terminationSignalled = 0;

extern "C" void OnQuitSignal(int signal) {
  if (signal != SIGINT) terminationSignalled = 1;
  quitSignalled = 1;
}

// A signal that arrived since the last call; only the event loops read it.
bool TakeQuitSignal() {
  if (!quitSignalled) return false;
  quitSignalled = 0;
  return true;
}

void TakeTerminationSignal() {
  if (!terminationSignalled) return;
  terminationSignalled = 0;
  Platform.terminateRequested = true;
}

void RequestQuit() {
  Platform.quitRequested = true;
  Platform.quitPending = true;
}

#if defined(__SANITIZE_ADDRESS__)
#define KALVYN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALVYN_LEAK_CHECKED 1
#endif
#endif

// Under the leak checker, the GL driver libraries that SDL unloads with the window would take the
// pointers to their own allocations with them, and their leak reports would name no library that
// a suppression could match. Pinning every loaded library keeps those allocations reachable.
void PinLoadedLibraries() {
#ifdef KALVYN_LEAK_CHECKED
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestQuit();
      break;
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      Platform.wheelAccumulated += notches * 120;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      Platform.buttonsPressed |= SDL_BUTTON(event.button.button);
      break;
    case SDL_KEYDOWN:
      if (uint8_t code = DirectInputKeyCode(event.key.keysym.scancode)) Platform.keysPressed[code] = 1;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: RequestQuit(); break;
        case SDL_WINDOWEVENT_MINIMIZED: Platform.windowMinimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: Platform.windowMinimized = false; break;
        case SDL_WINDOWEVENT_HIDDEN: Platform.windowHidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: Platform.windowHidden = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Platform.focusLost = true; break;
        default: break;
      }
      break;
    default:
      break;
  }
}
}  // namespace

SDL_Window* GameWindowHandle() { return gameWindow; }

void CatchQuitSignals() {
  // Our own handler stays for the whole process. SDL's would be removed again by SDL_Quit, and a
  // late signal would then kill the game instead of asking it to quit.
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

bool TerminationRequested() {
  TakeTerminationSignal();
  return Platform.terminateRequested;
}

bool InitPlatform() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool CreateGameWindow(const std::string& caption, const std::string& iconPath, bool hidden) {
  if (!InitPlatform()) return false;
  if (gameWindow) return true;
  Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
  gameWindow = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, flags);
  if (!gameWindow) return false;
  if (SDL_Surface* icon = LoadBitmapSurface(iconPath)) {
    SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
    SDL_SetWindowIcon(gameWindow, icon);
    SDL_FreeSurface(icon);
  }
  Platform = PlatformState{};
  Platform.windowOpen = true;
  Platform.windowHidden = hidden;
  return true;
}

void ShowGameWindow() {
  if (!gameWindow) return;
  SDL_ShowWindow(gameWindow);
  SDL_RaiseWindow(gameWindow);
}

void CloseGameWindow() {
  PinLoadedLibraries();
  if (gameWindow) SDL_DestroyWindow(gameWindow);
  gameWindow = nullptr;
  Platform.windowOpen = false;
}

void PumpEvents() {
  TakeTerminationSignal();
  if (TakeQuitSignal()) RequestQuit();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void WaitForEvents(int timeoutMs) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs)) HandleEvent(event);
  PumpEvents();
}

void ShutdownPlatform() {
  PinLoadedLibraries();
  SDL_Quit();
}

void SetFarewellWindowSeam(FarewellWindowSeam seam) { farewellSeam = std::move(seam); }

void RunFarewellWindow(const std::string& caption, const std::string& picturePath) {
  if (farewellSeam) {
    farewellSeam(caption, picturePath);
    return;
  }
  if (!InitPlatform()) return;
  SDL_Surface* picture = LoadBitmapSurface(picturePath);
  if (!picture) return;
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 768, 0);
  if (!window) {
    SDL_FreeSurface(picture);
    return;
  }
  SDL_RaiseWindow(window);  // the one operation applied right after showing it: to the front
  bool done = false;
  while (!done) {
    if (SDL_Surface* target = SDL_GetWindowSurface(window)) {
      SDL_BlitSurface(picture, nullptr, target, nullptr);
      SDL_UpdateWindowSurface(window);
    }
    // Wakes now and then to see a quit signal; otherwise sleeps in the event wait.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) {
      if (event.type == SDL_QUIT || event.type == SDL_MOUSEBUTTONDOWN ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        done = true;
    }
    if (TakeQuitSignal()) done = true;
  }
  SDL_DestroyWindow(window);
  SDL_FreeSurface(picture);
}
