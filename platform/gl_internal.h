// Shared between the platform's GL files only (never included by game modules).
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/gl_images.h"

// An ARGB word as GL's red, green, blue and alpha, each 0..1.
inline void ToColour(uint32_t argb, GLfloat out[4]) {
  out[0] = ((argb >> 16) & 255) / 255.0f;
  out[1] = ((argb >> 8) & 255) / 255.0f;
  out[2] = (argb & 255) / 255.0f;
  out[3] = ((argb >> 24) & 255) / 255.0f;
}

// The colour as an opaque pixel of the images' CPU copies (ARGB8888).
inline uint32_t OpaquePixel(PixelColour colour) {
  return 0xFF000000u | (uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b;
}

// The frame buffer object and its colour texture (0 while the display does not exist).
GLuint FrameObject();
GLuint FrameColourTexture();
// A frame buffer object for rendering into image textures.
GLuint ScratchObject();
// Present-pass programs: the key-copy program turns black to alpha 0 while copying the frame.
GLuint KeyCopyProgram();
// Samplers for stage 0: point, linear and anisotropic filtering.
GLuint SamplerFor(long magFilter, long minFilter);

// Sets GL up for 2D drawing in frame pixels (origin top left, no depth, no blending) unless it
// already is; marks the device state stale.
void BeginFrame2D();
// Marks the applied device state stale (the next device draw applies everything again).
void InvalidateDeviceState();

// The image's GL texture, uploaded first when its CPU copy changed.
GLuint ImageTexture(ImageId image);
// The image's CPU copy for writing (read back from its texture first when that is newer); the
// next GPU use uploads it again. nullptr for an unknown image.
SDL_Surface* ImageSurfaceForWriting(ImageId image);
// Drops every GL texture of every image (the context is going away); CPU copies stay.
void DropImageTextures();
void ReleaseFrameScratch();
void DropGlyphAtlases();

// Draws a quad textured with (u0, v0)-(u1, v1) over the frame pixels (x0, y0)-(x1, y1).
void DrawFrameQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1);
