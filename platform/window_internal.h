// Shared between the platform's own files only (never included by game modules).
#pragma once

#include <SDL.h>

SDL_Window* GameWindowHandle();
