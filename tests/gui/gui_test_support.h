// Test helpers of the GUI toolkit: a draw device that records every call instead of drawing,
// a writer for message-file fixtures, and a short-hand for the standard button looks.
#pragma once

#include <string>
#include <vector>

#include "gui/gui.h"

struct DrawCall {
  std::string Op;            // Sprite, Text, Box, RoundedBox, Blit, Load, Release, Viewport, Bar
  std::vector<double> Args;  // the numeric arguments in call order (colours as their value)
  std::string Text;          // the text drawn or the surface loaded
  std::vector<GUIScreenVertex> Vertices;
};

// Installs itself as GUIDraw for its lifetime.
struct RecordingDrawDevice {
  std::vector<DrawCall> Calls;
  RecordingDrawDevice();
  ~RecordingDrawDevice();
  std::vector<DrawCall> Only(const std::string& op) const;
};

// Bytes of a message file whose record n (from 1) holds texts[n - 1].
std::string BuildMessageFile(const std::vector<std::string>& texts);
// Writes it as Data/<name> of the current game folder.
void WriteMessageFile(const std::string& name, const std::vector<std::string>& texts);
