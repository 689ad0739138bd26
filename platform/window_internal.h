// Shared between the platform's own files only (never included by game modules).
#pragma once

#include <SDL.h>

#include <string>

SDL_Window* GameWindowHandle();

// Whether a bitmap file's header fits the file and the side limit (kLargestImageSide): SDL would
// allocate the surface from it before reading the pixels.
bool BitmapHeaderFits(const std::string& bytes);
// A Windows bitmap as SDL reads it, from a file read under the image cap with a header that
// fits; nullptr otherwise.
SDL_Surface* LoadBitmapSurface(const std::string& path);
