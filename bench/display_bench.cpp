// A game-like frame at 1024 x 768 offscreen: 8 window surfaces, 500 sprites and 200 screen texts,
// against a frame that only clears and presents. Each frame ends with a one-pixel read of the
// frame so that the GL work is done inside the measured time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

// A 24-bit bitmap with colour(x, y) as 0x00RRGGBB.
void WriteBitmap(const std::string& path, int width, int height, uint32_t (*colour)(int, int)) {
  int rowBytes = (width * 3 + 3) & ~3;
  std::string bytes = "BM";
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 255);
  };
  for (uint32_t value : {uint32_t(54 + rowBytes * height), 0u, 54u, 40u, uint32_t(width), uint32_t(height)}) put(value, 4);
  put(1, 2);
  put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) put(colour(x, y), 3);
    bytes.append(static_cast<size_t>(rowBytes - width * 3), '\0');
  }
  WriteTextFile(path, bytes);
}

struct BenchDisplay {
  TempGameFolder folder;
  BenchDisplay() {
    for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
      std::string name = std::string("LiberationMono-") + face + ".ttf";
      std::filesystem::copy_file(std::filesystem::path(KALVYN_GAME_DIR) / "Graphics" / name,
                                 folder.Path("Graphics/" + name));
    }
    WriteBitmap(folder.Path("Graphics/BaseBlack.bmp"), 16, 16, [](int, int) { return 0u; });
    WriteBitmap(folder.Path("Graphics/Sprite.bmp"), 64, 64,
                [](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 0xC08040u : 0u; });
    TextureFiles.Append("Sprite");
    CreateGameWindow("Kalvyn", "", true);
    FlipMode = 8;  // present without waiting for a vertical blank
    InitGraphics(true);
    SetGammaRamp(0, 0, 0, 1);
    for (Integer slot = 3; slot <= 10; ++slot) {
      LoadSurface(slot, "BaseBlack", 300, 200);
      DrawBox2D(slot, 0, 0, 300, 200, RGB(136, 68, 34), RGB(0, 0, 0), 1, 0);
      for (int line = 0; line < 10; ++line)
        DrawText2D(slot, 10, static_cast<Integer>(10 + 16 * line), "Window text, painted once", 0, 10,
                   RGB(255, 255, 255), true);
    }
  }
};

BenchDisplay& Display() {
  static std::unique_ptr<BenchDisplay> display = std::make_unique<BenchDisplay>();
  return *display;
}

void FinishFrame() {
  FlipDisplay();
  std::vector<uint32_t> pixel;
  ReadFramePixels(0, 0, 1, 1, pixel);
}

void ClearAndPresent(benchmark::State& state) {
  Display();
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    FinishFrame();
  }
}
BENCHMARK(ClearAndPresent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void GameLikeFrame(benchmark::State& state) {
  Display();
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    for (Integer slot = 3; slot <= 10; ++slot)
      BlitSurface(0, static_cast<Integer>(40 + 90 * (slot - 3)), static_cast<Integer>(20 + 60 * (slot - 3)), slot, 0,
                  0, 300, 200, true);
    for (int i = 0; i < 500; ++i)
      DrawSprite(static_cast<Integer>((i * 37) % 980), static_cast<Integer>((i * 53) % 720), 32, 32, 6, 0, 0, 1, 1,
                 static_cast<Integer>(i % 2), 0.8f, 1, 1, 1, static_cast<Single>(i % 90));
    for (int i = 0; i < 200; ++i)
      DrawText2D(0, static_cast<Integer>((i * 131) % 900), static_cast<Integer>((i * 17) % 750), "Hull 1234 / 5678",
                 0, 10, RGB(255, 255, 255), true);
    FinishFrame();
  }
}
BENCHMARK(GameLikeFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
