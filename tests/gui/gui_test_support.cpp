/*
 * Swaps the GUI's drawing functions for ones that note each call, so that tests can check what
 * would have been drawn, and builds the message files that tests read. Constructing a
 * RecordingDrawDevice points the shared recorder at it and fills GUIDraw with the Rec functions.
 * Each of them packs its arguments into a DrawCall, which Record appends to that device's Calls.
 * The destructor clears the pointer and puts the engine's functions back, so one device at a time
 * can record.
 */
#include "tests/gui/gui_test_support.h"

#include "core/paths.h"
#include "tests/support/test_support.h"

namespace {
RecordingDrawDevice* recorder = nullptr;

void Record(DrawCall call) {
  if (recorder) recorder->Calls.push_back(std::move(call));
}

void RecSprite(Integer X, Integer Y, Integer W, Integer H, Integer Texture, Single U0, Single V0, Single U1, Single V1,
               Integer Mode, Single A, Single R, Single G, Single B, Single Rotation) {
  // Braces refuse an integer that narrows to double, hence the casts; the Singles widen without
  // one.
  Record({"Sprite", {double(X), double(Y), double(W), double(H), double(Texture), U0, V0, U1, V1, double(Mode), A, R, G, B,
                     Rotation}, "", {}});
}
void RecText(Integer Surface, Integer X, Integer Y, const std::string& Text, Integer Font, Integer Size,
             SurfaceColor Colour, Integer Shadow) {
  Record({"Text", {double(Surface), double(X), double(Y), double(Font), double(Size), double(Colour.value), double(Shadow)},
          Text, {}});
}
void RecBox(Integer Surface, Integer X1, Integer Y1, Integer X2, Integer Y2, SurfaceColor Line, SurfaceColor Fill,
            Integer Width, Integer Style) {
  Record({"Box", {double(Surface), double(X1), double(Y1), double(X2), double(Y2), double(Line.value), double(Fill.value),
                  double(Width), double(Style)}, "", {}});
}
void RecRoundedBox(Integer Surface, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer CW, Integer CH,
                   SurfaceColor Line, SurfaceColor Fill, Integer Width, Integer Style) {
  Record({"RoundedBox", {double(Surface), double(X1), double(Y1), double(X2), double(Y2), double(CW), double(CH),
                         double(Line.value), double(Fill.value), double(Width), double(Style)}, "", {}});
}
void RecBlit(Integer Dest, Integer X, Integer Y, Integer Src, Integer SX, Integer SY, Integer W, Integer H,
             Integer Transparent) {
  Record({"Blit", {double(Dest), double(X), double(Y), double(Src), double(SX), double(SY), double(W), double(H),
                   double(Transparent)}, "", {}});
}
void RecLoad(Integer Slot, const std::string& Name, Long W, Long H) {
  Record({"Load", {double(Slot), double(W), double(H)}, Name, {}});
}
void RecRelease(Integer Slot) { Record({"Release", {double(Slot)}, "", {}}); }
void RecViewport(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Record({"Viewport", {double(X1), double(Y1), double(X2), double(Y2)}, "", {}});
}
void RecBar(Integer Mode, Integer Texture, const GUIScreenVertex* V, Long Count) {
  // Copies the Count vertices, so the recorded call doesn't depend on the caller's array
  // afterwards.
  Record({"Bar", {double(Mode), double(Texture)}, "", std::vector<GUIScreenVertex>(V, V + Count)});
}
}  // namespace

RecordingDrawDevice::RecordingDrawDevice() {
  recorder = this;
  GUIDraw = GUIDrawDevice{RecSprite, RecText, RecBox, RecRoundedBox, RecBlit, RecLoad, RecRelease, RecViewport, RecBar};
}

RecordingDrawDevice::~RecordingDrawDevice() {
  recorder = nullptr;
  UseEngineDrawDevice();
}

std::vector<DrawCall> RecordingDrawDevice::Only(const std::string& op) const {
  std::vector<DrawCall> found;
  // The matches are copies in call order, so back() of the result is the latest call of that kind.
  for (const DrawCall& call : Calls)
    if (call.Op == op) found.push_back(call);
  return found;
}

std::string BuildMessageFile(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) {
    std::string record(kMessageRecordLength, ' ');  // filler that readers never look at
    // The count takes two bytes, low byte first: a text of 498 characters (0x01F2) gives F2 01.
    record[0] = static_cast<char>(text.size() & 0xFF);
    record[1] = static_cast<char>(text.size() >> 8);
    // Overwrites as many fillers as the text has characters, which keeps the record length fixed.
    // The text must fit behind the count, or the record grows and shifts those after it.
    record.replace(2, text.size(), text);
    bytes += record;
  }
  return bytes;
}

void WriteMessageFile(const std::string& name, const std::vector<std::string>& texts) {
  WriteTextFile(DataPath + name, BuildMessageFile(texts));
}
