#include "platform/window.h"

#include "platform/window_internal.h"

PlatformState Platform;

namespace {
SDL_Window* gameWindow = nullptr;

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Platform.quitRequested = true;
      break;
    case SDL_MOUSEWHEEL:
      Platform.wheelAccumulated += event.wheel.y * 120;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Platform.quitRequested = true; break;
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

bool InitPlatform() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool CreateGameWindow(const std::string& caption, const std::string& iconPath, bool hidden) {
  if (!InitPlatform()) return false;
  if (gameWindow) return true;
  Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
  gameWindow = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, flags);
  if (!gameWindow) return false;
  if (SDL_Surface* icon = SDL_LoadBMP(iconPath.c_str())) {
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
  if (gameWindow) SDL_DestroyWindow(gameWindow);
  gameWindow = nullptr;
  Platform.windowOpen = false;
}

void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void WaitForEvents(int timeoutMs) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs)) {
    HandleEvent(event);
    PumpEvents();
  }
}

void ShutdownPlatform() { SDL_Quit(); }

void RunFarewellWindow(const std::string& caption, const std::string& picturePath) {
  if (!InitPlatform()) return;
  SDL_Surface* picture = SDL_LoadBMP(picturePath.c_str());
  if (!picture) return;
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 768, 0);
  if (!window) {
    SDL_FreeSurface(picture);
    return;
  }
  SDL_RaiseWindow(window);  // brought to the front once it is shown
  bool done = false;
  while (!done) {
    if (SDL_Surface* target = SDL_GetWindowSurface(window)) {
      SDL_BlitSurface(picture, nullptr, target, nullptr);
      SDL_UpdateWindowSurface(window);
    }
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) break;
    if (event.type == SDL_QUIT || event.type == SDL_MOUSEBUTTONDOWN ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
      done = true;
  }
  SDL_DestroyWindow(window);
  SDL_FreeSurface(picture);
}
