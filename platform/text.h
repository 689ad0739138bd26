// Text with SDL2_ttf and the four Liberation Mono faces (metric-compatible with Courier New),
// which the game folder ships in Graphics/. Text arrives in Windows-1252 and becomes UTF-8 only
// here. On images text is rendered without anti-aliasing, so nothing but the text's own colour
// survives a keyed copy; on the frame it is drawn from one glyph atlas per face and size. Each
// face's file is read once, under the font cap (platform/files.h).
#pragma once

#include <string>

#include "platform/gl_images.h"

struct TextStyle {
  int face = 0;        // 0 regular, 1 bold, 2 italic, 3 bold italic
  int pixelSize = 13;  // the em size in pixels
  bool underline = false;
};

// Remembers the folder of the font files and checks that all four faces open.
bool OpenTextFonts(const std::string& folder);
void CloseTextFonts();

// The top-left corner of the text's cell lies at (x, y).
void DrawTextOnImage(ImageId image, int x, int y, const std::string& text, const TextStyle& style, PixelColour colour);
void DrawTextOnFrame(int x, int y, const std::string& text, const TextStyle& style, PixelColour colour);
