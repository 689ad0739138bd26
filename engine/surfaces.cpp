// The surface table (twelve fixed slots; slot 0 is the frame) and the texture array (entry i of
// the texture list at index i + 5). Both load Windows bitmaps from the graphics folder; black is
// their transparent colour. A slot keeps its name, size and description when its surface is
// released, so a display restart reloads the same slots at the same sizes.
#include "core/log.h"
#include "core/paths.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/graphics_internal.h"
#include "platform/files.h"

std::array<SurfaceEntry, kSurfaceSlots> Surfaces;
List<SurfaceEntry> Textures;

namespace {

// Why a bitmap did not load: missing, or there but unreadable.
Long BitmapFailure(const std::string& name) {
  return FileExists(GraphicsPath + ResolveFileName(GraphicsPath, name + ".bmp")) ? kErrInvalidBitmap : kErrNotFound;
}

// Releases the entry's surface and loads it again from the bitmap. A description of 0 x 0 lets
// the bitmap keep its own size; the description then holds the size the surface got.
bool LoadEntry(SurfaceEntry& entry, const std::string& name) {
  if (entry.Surface > 0) ReleaseImage(entry.Surface);
  entry.Surface = 0;
  std::string file = ResolveFileName(GraphicsPath, name + ".bmp");
  ImageId image = LoadImageFromBitmap(GraphicsPath + file, entry.Desc.Width, entry.Desc.Height);
  if (!image) return false;
  int width = 0, height = 0;
  ImageSize(image, width, height);
  entry.Surface = image;
  entry.Name = name;
  entry.Desc = SurfaceDesc{width, height};
  entry.Width = ClampToInteger(width);
  entry.Height = ClampToInteger(height);
  return true;
}

}  // namespace

void DefineSurface(Integer slot, const std::string& name, Long width, Long height) {
  if (slot < 0 || slot >= kSurfaceSlots) return;
  Surfaces[slot].Name = name;
  Surfaces[slot].Width = ClampToInteger(width);
  Surfaces[slot].Height = ClampToInteger(height);
}

bool LoadSurface(Integer slot, const std::string& name, Integer width, Integer height) {
  if (slot < 1 || slot >= kSurfaceSlots) return false;  // slot 0 is the frame, never a bitmap
  SurfaceEntry& entry = Surfaces[slot];
  if (width != 0 || height != 0) entry.Desc = SurfaceDesc{width, height};
  return LoadEntry(entry, name);
}

void ReleaseSurface(Integer slot) {
  if (slot < 1 || slot >= kSurfaceSlots) return;
  if (Surfaces[slot].Surface > 0) ReleaseImage(Surfaces[slot].Surface);
  Surfaces[slot].Surface = 0;
}

bool LoadSurfaces(bool) {
  for (Integer slot = 0; slot < kSurfaceSlots; ++slot) {
    SurfaceEntry& entry = Surfaces[slot];
    if (entry.Name.empty()) continue;
    GraphicsStep = "loading image " + entry.Name + "...";
    if (GraphicsStepInjectedFailure()) return false;
    if (!LoadSurface(slot, entry.Name, entry.Width, entry.Height)) {
      GraphicsFailure = BitmapFailure(entry.Name);
      return false;
    }
    WriteGraphicsStep("OK");
  }
  return true;
}

bool LoadTexture(Integer index, const std::string& name, Integer size) {
  if (index < 0 || index > Textures.Upper()) return false;
  SurfaceEntry& entry = Textures[index];
  if (size != 0) entry.Desc = SurfaceDesc{size, size};
  return LoadEntry(entry, name);
}

bool LoadTextures(bool) {
  GraphicsStep = "initializing texture array...";
  if (GraphicsStepInjectedFailure()) return false;
  for (Long i = 0; i <= Textures.Upper(); ++i)
    if (Textures[i].Surface > 0) ReleaseImage(Textures[i].Surface);
  const List<std::string>& names = TextureFiles;
  Textures.Clear();
  if (names.Upper() > INT16_MAX - 5) {  // texture indexes are 16-bit: i + 5 would wrap
    GraphicsFailure = kErrGeneric;
    return false;
  }
  Textures.Resize(names.Upper() + 5);
  WriteGraphicsStep("OK");
  for (Long i = 1; i <= names.Upper(); ++i) {
    GraphicsStep = "loading image " + names[i] + "...";
    if (GraphicsStepInjectedFailure()) return false;
    if (!IsPlainFileName(names[i])) {  // a name from the data files must stay inside its folder
      GraphicsFailure = kErrNotFound;
      return false;
    }
    if (!LoadTexture(static_cast<Integer>(i + 5), names[i], 0)) {
      GraphicsFailure = BitmapFailure(names[i]);
      return false;
    }
    WriteGraphicsStep("OK");
  }
  return true;
}
