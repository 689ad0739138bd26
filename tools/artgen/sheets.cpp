// The GUI sheets. The tinted sheets (menu, frames, interface markers, null) are drawn in light
// neutral tones because the game multiplies them by its style colours (blue for normal, light
// blue for hover, pink for pressed); the icon sheets are drawn in their own colours because the
// game draws them white.
//
// Cell layouts (u, v in eighths of the sheet unless said):
//  menu sheet 512: tall frame u 0-0.5; button u 0.5-1, v 0-0.125; slider track v 0.5-0.625 and
//    fill v 0.625-0.75 on the right half; square button (4, 7); option ring (5, 7).
//  frame sheet 512: wide frame v 0-0.5; list box v 0.5-0.75 (left half combo rows, right half
//    list rows, sliced as first, middle and last rows); hot rows right half v 0.75-1; closed combo
//    box left half v 0.875-1.
//  icon sheets 512: 8 x 8 cells of 64 pixels; see kIconLayout and kCommandLayout.
#include "sheets.h"

#include <cmath>
#include <string>
#include <vector>

#include "icons.h"

namespace {

using namespace palette;

const Colour kPanel = Rgb255(72, 80, 92);      // panel body: tinted to deep blue-grey
const Colour kPanelDark = Rgb255(44, 50, 60);
const Colour kEdge = Rgb255(225, 245, 255);    // edges: tinted to the style colour
const Colour kEdgeSoft = Rgb255(150, 170, 185);

// A panel: translucent body, a bright rim, a thin inner line and corner brackets.
void Panel(Canvas& c, float x0, float y0, float x1, float y1, float radius, float rim) {
  Fill(c, RoundRect(x0, y0, x1, y1, radius), VerticalGradient(y0, kPanel, y1, kPanelDark));
  Fill(c, Outline(RoundRect(x0 + rim / 2, y0 + rim / 2, x1 - rim / 2, y1 - rim / 2, radius), rim), kEdge);
  const float in = rim * 2.5f;
  Fill(c, Outline(RoundRect(x0 + in, y0 + in, x1 - in, y1 - in, std::max(1.0f, radius - in)), rim * 0.4f), kEdgeSoft);
  const float len = std::min(x1 - x0, y1 - y0) * 0.18f, w = rim * 1.6f;
  // Corner brackets give the frames their instrument look.
  Fill(c, Segment(x0 + in, y0 + in, x0 + in + len, y0 + in, w), kEdge);
  Fill(c, Segment(x0 + in, y0 + in, x0 + in, y0 + in + len, w), kEdge);
  Fill(c, Segment(x1 - in, y1 - in, x1 - in - len, y1 - in, w), kEdge);
  Fill(c, Segment(x1 - in, y1 - in, x1 - in, y1 - in - len, w), kEdge);
}

// A button face: bright bevelled rim, gradient body with a highlight band.
void ButtonFace(Canvas& c, float x0, float y0, float x1, float y1, float radius) {
  Fill(c, RoundRect(x0, y0, x1, y1, radius), VerticalGradient(y0, Rgb255(150, 160, 172), y1, Rgb255(70, 78, 90)));
  Fill(c, RoundRect(x0 + 4, y0 + 3, x1 - 4, (y0 + y1) / 2, radius * 0.6f),
       VerticalGradient(y0, Rgb255(205, 215, 225, 0.6f), (y0 + y1) / 2, Rgb255(150, 160, 172, 0.0f)));
  Fill(c, Outline(RoundRect(x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, radius), 3), kEdge);
}

void Sliced(Canvas& c, float x0, float y0, float x1, float y1) {
  // A list box drawn whole; the game takes its top, middle and bottom slices as row looks.
  Fill(c, RoundRect(x0, y0, x1, y1, 14), VerticalGradient(y0, Rgb255(96, 104, 116), y1, Rgb255(64, 70, 80)));
  Fill(c, Outline(RoundRect(x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, 14), 3), kEdge);
}

void HotBand(Canvas& c, float x0, float y0, float x1, float y1) {
  // The highlight of a hot or selected row: a soft bright bar, added over the row.
  Fill(c, RoundRect(x0 + 4, y0 + 6, x1 - 4, y1 - 6, 12), VerticalGradient(y0, Rgb255(200, 200, 200), y1, Rgb255(120, 120, 120)));
  Fill(c, Outline(RoundRect(x0 + 5, y0 + 7, x1 - 5, y1 - 7, 12), 2), Rgb255(255, 255, 255));
}

struct IconCell {
  int col, row;
  const char* name;
};

const std::vector<IconCell> kIconLayout = {
    {0, 0, "ok"},           {1, 0, "cancel"},       {4, 0, "folder"},       {5, 0, "file"},
    {0, 1, "options"},      {1, 1, "cease"},        {2, 1, "pause"},        {4, 1, "next"},
    {5, 1, "auto"},         {7, 1, "dot"},          {0, 2, "terran"},       {1, 2, "velari"},
    {2, 2, "arcalian"},     {3, 2, "rewind"},       {4, 2, "removeupgrade"}, {6, 2, "minus"},
    {7, 2, "plus"},         {1, 3, "damage"},       {4, 3, "weaponprops"},  {0, 4, "class1"},
    {1, 4, "class2"},       {2, 4, "class3"},       {3, 4, "class4"},       {4, 4, "class5"},
    {5, 4, "class6"},       {6, 4, "pointdefence"}, {0, 5, "shielded"},     {1, 5, "massed"},
    {2, 5, "heaviest"},     {3, 5, "autotarget"},   {4, 5, "exit"},         {5, 5, "hullstrength"},
    {6, 5, "turretprops"},  {7, 5, "projectile"},   {0, 6, "missile"},      {1, 6, "heavymissile"},
    {2, 6, "torpedo"},      {3, 6, "plasmatorpedo"}, {4, 6, "drone"},       {5, 6, "mine"},
    {6, 6, "singularity"},  {7, 6, "ancientdrone"},
};

const std::vector<IconCell> kCommandLayout = {
    {1, 0, "attack"},          {2, 0, "targeting"},        {3, 0, "salvagecmd"},      {4, 0, "ordnance"},
    {5, 0, "production"},      {6, 0, "cancelcmd"},        {7, 0, "toggleactive"},    {0, 1, "module_tower"},
    {1, 1, "module_turret"},   {2, 1, "module_beam"},      {3, 1, "module_launcher"}, {4, 1, "module_reactor"},
    {5, 1, "module_shield"},   {6, 1, "module_engineering"}, {7, 1, "prioritymedium"}, {0, 2, "module_science"},
    {1, 2, "module_emp"},      {2, 2, "module_gravity"},   {3, 2, "module_tesseract"}, {4, 2, "ancientdrone"},
    {7, 2, "priorityhigh"},    {0, 3, "up_level"},         {1, 3, "up_damage"},       {2, 3, "up_rate"},
    {3, 3, "up_range"},        {4, 3, "up_tracking"},      {5, 3, "up_armour"},       {6, 3, "up_repair"},
    {7, 3, "prioritylow"},     {0, 4, "up_power"},         {1, 4, "up_efficiency"},   {2, 4, "up_capacity"},
    {3, 4, "up_recharge"},     {4, 4, "up_strength"},      {5, 4, "up_pointdefence"}, {6, 4, "up_warhead"},
    {7, 4, "shieldarc"},       {0, 5, "up_production"},    {1, 5, "up_salvage"},      {2, 5, "up_mining"},
    {3, 5, "up_speed"},        {4, 5, "up_hull"},          {7, 5, "devicesettings"},  {5, 6, "empdischarge"},
    {6, 6, "gravitytarget"},   {7, 6, "tesseractdischarge"},
};

Canvas IconSheet(const std::vector<IconCell>& layout) {
  Canvas c = MakeCanvas(512, 512);
  for (const IconCell& cell : layout) DrawIcon(c, cell.name, cell.col * 64.0f, cell.row * 64.0f, 64);
  return c;
}

}  // namespace

Canvas DrawBaseBlack() { return MakeCanvas(1024, 768); }

Canvas DrawCursors() {
  // Cells of 38 pixels: 0 is overwritten by the game each frame; 1 the pointer, whose hot spot is
  // the cell centre (19, 19); 2 the target pick; 3 the shield-arc placer.
  Canvas c = MakeCanvas(38 * 4, 38);
  const float hx = 38 + 19, hy = 19;
  std::vector<float> arrow = {hx, hy, hx, hy + 17, hx + 4.5f, hy + 12.5f, hx + 8, hy + 19, hx + 11, hy + 17.5f,
                              hx + 7.5f, hy + 11.5f, hx + 13, hy + 11.5f};
  Glow(c, Polygon(arrow), Rgb255(70, 200, 255, 0.6f), 2);
  Fill(c, Polygon(arrow), VerticalGradient(hy, Rgb255(240, 250, 255), hy + 18, Rgb255(150, 210, 240)));
  Fill(c, Outline(Polygon(arrow), 1.2f), Rgb255(20, 60, 90));
  const float tx = 76 + 19, ty = 19;
  Fill(c, Ring(tx, ty, 10, 2.2f), kRed);
  for (int k = 0; k < 4; ++k) {
    const float dx = (k == 0) - (k == 1), dy = (k == 2) - (k == 3);
    Fill(c, Segment(tx + dx * 6, ty + dy * 6, tx + dx * 16, ty + dy * 16, 2.2f), kLine);
  }
  const float sx = 114 + 19, sy = 19;
  Fill(c, ArcBand(sx, sy, 13, 3.5f, 200, 340), kCyan);
  Fill(c, Segment(sx - 5, sy, sx + 5, sy, 2), kLine);
  Fill(c, Segment(sx, sy - 5, sx, sy + 5, 2), kLine);
  return c;
}

Canvas DrawMenuSheet() {
  Canvas c = MakeCanvas(512, 512);
  Panel(c, 2, 2, 254, 510, 22, 4);                         // tall frame
  ButtonFace(c, 258, 4, 510, 60, 16);                      // button
  // Slider track and fill.
  Fill(c, RoundRect(262, 276, 506, 300, 11), Rgb255(60, 66, 76));
  Fill(c, Outline(RoundRect(263, 277, 505, 299, 11), 2.5f), kEdge);
  for (int k = 0; k <= 10; ++k) Fill(c, Segment(272 + k * 22.4f, 304, 272 + k * 22.4f, 314, 1.5f), kEdgeSoft);
  Fill(c, RoundRect(262, 340, 506, 364, 11), VerticalGradient(340, Rgb255(255, 255, 255), 364, Rgb255(170, 170, 170)));
  // Square button (command bar, icon buttons, check box) and the option ring.
  ButtonFace(c, 258, 450, 318, 510, 12);
  Fill(c, Circle(352, 480, 27), RadialGradient(346, 472, 30, Rgb255(150, 160, 172), Rgb255(64, 72, 84)));
  Fill(c, Ring(352, 480, 26, 3.5f), kEdge);
  return c;
}

Canvas DrawFrameSheet() {
  Canvas c = MakeCanvas(512, 512);
  Panel(c, 2, 2, 510, 254, 22, 4);  // wide frame
  Sliced(c, 2, 258, 254, 382);      // combo rows
  Sliced(c, 258, 258, 510, 382);    // list rows
  HotBand(c, 258, 386, 510, 510);   // hot and selected rows
  // The closed combo box with its drop-down arrow.
  ButtonFace(c, 4, 452, 252, 508, 14);
  Fill(c, Polygon({212, 470, 238, 470, 225, 490}), kEdge);
  Fill(c, Segment(200, 462, 200, 498, 2), kEdgeSoft);
  return c;
}

Canvas DrawNullTexture() {
  Canvas c = MakeCanvas(64, 64);
  Fill(c, RoundRect(-4, -4, 68, 68, 0), Rgb255(255, 255, 255));
  return c;
}

Canvas DrawIconSheet() { return IconSheet(kIconLayout); }
Canvas DrawCommandSheet() { return IconSheet(kCommandLayout); }

Canvas DrawMedalSheet() {
  // Ranks 0-15 in rows of four: cadet and the ensign ranks in bronze chevrons, the lieutenant
  // ranks in silver bars, the commander ranks in gold stars, the flag ranks in platinum with a
  // laurel. Each medal is a shield-shaped badge on a ribbon.
  Canvas c = MakeCanvas(256, 256);
  const Colour metals[4][2] = {{Rgb255(205, 127, 70), Rgb255(110, 60, 30)},
                               {Rgb255(215, 225, 235), Rgb255(110, 120, 135)},
                               {Rgb255(255, 205, 80), Rgb255(150, 100, 20)},
                               {Rgb255(225, 245, 255), Rgb255(90, 150, 200)}};
  for (int rank = 0; rank < 16; ++rank) {
    const int tier = rank / 4, count = rank % 4 + 1;
    const float x = (rank % 4) * 64.0f, y = (rank / 4) * 64.0f, cx = x + 32;
    // Ribbon.
    Fill(c, Polygon({cx - 16, y + 4, cx + 16, y + 4, cx + 10, y + 20, cx - 10, y + 20}), Rgb255(40, 90, 160));
    Fill(c, Segment(cx, y + 5, cx, y + 19, 4), kAmber);
    // Badge.
    std::vector<float> badge = {cx - 22, y + 16, cx + 22, y + 16, cx + 22, y + 40, cx, y + 60, cx - 22, y + 40};
    Fill(c, Polygon(badge), VerticalGradient(y + 16, metals[tier][0], y + 60, metals[tier][1]));
    Fill(c, Outline(Polygon(badge), 2.2f), Rgb255(250, 250, 240));
    Fill(c, Polygon({cx - 17, y + 20, cx + 17, y + 20, cx + 17, y + 38, cx, y + 54, cx - 17, y + 38}), Rgb255(24, 36, 56));
    const Colour mark = metals[tier][0];
    if (tier == 0) {
      for (int k = 0; k < count; ++k) {
        const float my = y + 26 + k * 6.5f - (count - 1) * 3.0f;
        Fill(c, Segment(cx - 11, my + 3, cx, my + 9, 3.5f), mark);
        Fill(c, Segment(cx, my + 9, cx + 11, my + 3, 3.5f), mark);
      }
    } else if (tier == 1) {
      for (int k = 0; k < count; ++k) {
        const float by = y + 25 + k * 6.0f;
        Fill(c, RoundRect(cx - 12, by, cx + 12, by + 3.8f, 1), mark);
      }
    } else {
      for (int k = 0; k < count; ++k) {
        const float sx = cx + (k - (count - 1) / 2.0f) * 8.5f, sy = y + 33 + ((k % 2) ? 5 : 0);
        std::vector<float> star;
        for (int i = 0; i < 10; ++i) {
          const float a = -3.14159265f / 2 + i * 3.14159265f / 5, r = (i % 2) ? 2.4f : 5.8f;
          star.push_back(sx + std::cos(a) * r);
          star.push_back(sy + std::sin(a) * r);
        }
        Fill(c, Polygon(star), mark);
      }
      if (tier == 3) {
        Fill(c, ArcBand(cx, y + 34, 20, 2.5f, 100, 170), kGreen);
        Fill(c, ArcBand(cx, y + 34, 20, 2.5f, 10, 80), kGreen);
      }
    }
  }
  return c;
}

Canvas DrawInterfaceSheet() {
  // Half cells: (0, 0) the priority-target ring, (0.5, 0) the target pick ring, (0, 0.5) the
  // selection ring; all white for the game's tint. Quarter cells of the last half: hull, money,
  // energy and shield icons of the HUD, in colour.
  Canvas c = MakeCanvas(256, 256);
  const float k = 3.14159265f / 180;
  (void)k;
  // Priority target: four arcs with inward ticks.
  for (int q = 0; q < 4; ++q) {
    Fill(c, ArcBand(64, 64, 50, 7, q * 90 + 12, q * 90 + 78), Rgb255(255, 255, 255));
    const float a = (q * 90 + 45) * 3.14159265f / 180;
    Fill(c, Segment(64 + std::cos(a) * 44, 64 + std::sin(a) * 44, 64 + std::cos(a) * 32, 64 + std::sin(a) * 32, 5),
         Rgb255(255, 255, 255));
  }
  // Target pick: thin ring with a crosshair.
  Fill(c, Ring(192, 64, 44, 5), Rgb255(255, 255, 255));
  for (int q = 0; q < 4; ++q) {
    const float dx = (q == 0) - (q == 1), dy = (q == 2) - (q == 3);
    Fill(c, Segment(192 + dx * 30, 64 + dy * 30, 192 + dx * 58, 64 + dy * 58, 5), Rgb255(255, 255, 255));
  }
  // Selection: a ring of twelve dashes.
  for (int q = 0; q < 12; ++q) Fill(c, ArcBand(64, 192, 52, 6, q * 30 + 4, q * 30 + 22), Rgb255(255, 255, 255));
  Fill(c, Ring(64, 192, 40, 2), Rgb255(180, 180, 180));
  DrawIcon(c, "hullstrength", 128, 128, 64);
  // Money: a credit chip.
  Fill(c, Circle(224, 160, 24), RadialGradient(218, 152, 26, Rgb255(255, 220, 120), Rgb255(200, 130, 30)));
  Fill(c, Ring(224, 160, 20, 2.5f), Rgb255(120, 70, 10));
  DrawText(c, "C", 218, 150, 20, 4, Solid(Rgb255(90, 50, 10)));
  DrawIcon(c, "module_reactor", 128, 192, 64);
  DrawIcon(c, "shielded", 192, 192, 64);
  return c;
}

Canvas DrawOverlaySheet() {
  // (0, 0)-(0.5, 0.5) the upgrade-available badge, (0, 0.5)-(0.5, 1) plain white for the progress
  // and charge bars (the game samples one texel there), (0.5, 0.5)-(1, 1) the warning of a shield
  // generator without sectors.
  Canvas c = MakeCanvas(128, 128);
  Fill(c, Circle(32, 32, 28), Rgb255(40, 60, 80));
  Fill(c, Ring(32, 32, 27, 4), Rgb255(255, 255, 255));
  Fill(c, Polygon({32, 12, 48, 32, 38, 32, 38, 50, 26, 50, 26, 32, 16, 32}), Rgb255(255, 255, 255));
  Fill(c, RoundRect(-2, 62, 66, 130, 0), Rgb255(255, 255, 255));
  Fill(c, Polygon({96, 70, 124, 120, 68, 120}), kAmber);
  Fill(c, Segment(96, 86, 96, 104, 5), Rgb255(40, 20, 0));
  Fill(c, Circle(96, 112, 3), Rgb255(40, 20, 0));
  return c;
}
