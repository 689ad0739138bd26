// Content operations on existing controls: reloading a text panel's message, setting a slider's
// value on its step grid, appending combo and list items, scrolling a list and filling a list
// with a folder listing. None of them touches the event slots or plays a sound.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/settings.h"
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "platform/files.h"

namespace {
// Both callers of MakeItem turn away a negative MaxChars first; cast to size_t it would become
// huge and leave the text uncut.
std::string CutText(const std::string& text, Integer maxChars) {
  return static_cast<Long>(text.size()) > maxChars ? text.substr(0, static_cast<size_t>(maxChars)) : text;
}

// Fills item n of an owner whose rows are rowHeight high and width wide.
GUIListItem MakeItem(Integer rowWidth, Integer rowHeight, Integer maxChars, Integer Value, const GUISprite& Icon,
                     Integer IconW, Integer IconH, const std::string& Text, Integer TextDX, Integer TextDY,
                     Integer Font, Integer FontSize, Long Colour, const GUIItemData& Data) {
  // An icon size of 0 means the full row: the icon then starts at x 0 and takes the row's width or
  // height. An icon with its own width starts at x 10.
  GUIListItem item;
  item.Value = Value;
  item.Data = Data;
  item.Text = CutText(Text, maxChars);
  item.TextX = ClampToInteger(Long{TextDX} + 10);
  // Half of the height beyond 16 goes above the text, so a row 20 high with TextDY 0 puts it at 2.
  item.TextY = RoundInt((Long{rowHeight} - 16) * 0.5 + TextDY);
  item.Font = Font;
  item.FontSize = FontSize;
  item.Colour = Colour;
  item.Icon = Icon;
  item.IconW = IconW != 0 ? IconW : rowWidth;
  item.IconH = IconH != 0 ? IconH : rowHeight;
  item.IconX = IconW != 0 ? Integer{10} : Integer{0};
  // Uses the height settled above, so a full-height icon gets 0, while one 22 high in a row of 20
  // starts at -1.
  item.IconY = RoundInt((Long{rowHeight} - item.IconH) * 0.5);
  item.IconRight = ClampToInteger(Long{item.IconX} + item.IconW);
  item.IconBottom = ClampToInteger(Long{item.IconY} + item.IconH);
  return item;
}

// Every entry of folder, directories included, sorted by name; ".." first when the folder exists.
std::vector<std::string> ListFolderEntries(const std::string& folder) {
  // A missing folder gives an empty list, without even the ".." entry.
  std::vector<std::string> names;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The directory iterator does not report "..", so it is added by hand, and after the sort,
  // because names starting with characters such as '!' would sort before it.
  names.insert(names.begin(), "..");
  return names;
}

bool HasDot(const std::string& name) { return name.find('.') != std::string::npos; }
}  // namespace

// The rows are blanked and the record number stored before the file name is looked at, so a panel
// without a file ends up empty but remembers its record.
void ReloadTextPanel(Integer PanelID, Integer RecordNo) {
  Integer i = FindTargetIndex(GUITextPanels, PanelID);
  if (i == 0) return;
  GUITextPanel& p = GUITextPanels[i];
  for (Long row = 1; row <= p.Lines.Upper(); ++row) p.Lines[row].clear();
  p.RecordNo = RecordNo;
  // A panel made without a file name has nothing to read.
  if (p.FileName.empty()) return;
  LayTextIntoRows(p.Lines, p.Cols, ReadMessageRecord(p.Folder, p.FileName, RecordNo));
}

// The grid starts at Min, not at 0. With Min 0, Max 10 and Step 6, a value of 10 rounds to step 2,
// which is 12, and is cut back to 10. With a Step of 0 or less the value is stored as given,
// without the limit.
void SetSliderValue(Integer ID, Single Value, bool SnapDisplay) {
  Integer i = FindTargetIndex(GUISliders, ID);
  if (i == 0) return;
  GUISlider& s = GUISliders[i];
  s.Value = Value;
  if (s.Step > 0) {
    Integer n = RoundInt((double{Value} - s.Min) / s.Step);
    s.Value = static_cast<Single>(static_cast<double>(n) * s.Step + s.Min);
    if (s.Value > s.Max) s.Value = s.Max;
  }
  // DragSlider passes true, so the knob jumps from step to step; with false the displayed value
  // stays as it was.
  if (SnapDisplay) s.DisplayValue = s.Value;
}

// Takes the position in GUIComboBoxes, not the ID. An invalid position, a negative MaxChars or a
// full list leaves everything unchanged, and the caller is not told.
void AddComboItem(Integer ComboIndex, Integer Value, const GUISprite& Icon, Integer IconW, Integer IconH,
                  const std::string& Text, Integer TextDX, Integer TextDY, Integer Font, Integer FontSize,
                  Long Colour, const GUIItemData& Data, bool Select) {
  if (!GUIComboBoxes.Valid(ComboIndex)) return;
  GUIComboBox& c = GUIComboBoxes[ComboIndex];
  if (c.MaxChars < 0 || c.Items.Upper() >= kMaxElements) return;
  Long n = c.Items.Append();
  if (Select) c.SelectedItem = static_cast<Integer>(n);
  c.Items[n] = MakeItem(c.Width, c.Height, c.MaxChars, Value, Icon, IconW, IconH, Text, TextDX, TextDY, Font, FontSize,
                        Colour, Data);
}

void AddListItem(Integer ListIndex, Integer Value, const GUISprite& Icon, Integer IconW, Integer IconH,
                 const std::string& Text, Integer TextDX, Integer TextDY, Integer Font, Integer FontSize,
                 Long Colour, const GUIItemData& Data, bool Select) {
  if (!GUILists.Valid(ListIndex)) return;
  if (GUILists[ListIndex].MaxChars < 0 || GUILists[ListIndex].Items.Upper() >= kMaxElements) return;
  Long n = GUILists[ListIndex].Items.Append();
  if (Select) {
    GUILists[ListIndex].SelectedItem = static_cast<Integer>(n);
    // The item is already appended, so the scroll accepts n as a row in range. Select is false
    // here because the selection has just been set.
    ScrollListToItem(GUILists[ListIndex].ID, static_cast<Integer>(n), false);
  }
  GUIList& l = GUILists[ListIndex];
  l.Items[n] = MakeItem(l.Width, l.RowHeight, l.MaxChars, Value, Icon, IconW, IconH, Text, TextDX, TextDY, Font,
                        FontSize, Colour, Data);
}

// An item past the end changes nothing. Otherwise the item becomes the top row, as far as the
// list's end allows.
void ScrollListToItem(Integer ListID, Integer Item, bool Select) {
  Integer i = FindListIndex(ListID);
  if (i == 0) return;
  GUIList& l = GUILists[i];
  Long m = l.Items.Upper();
  if (Item > m) return;
  Long pos = Item;
  // With 12 items and 5 visible rows the last top row is 8, so item 10 scrolls to 8. The lower
  // limit must come second: 3 items in 5 rows give -1, which then becomes 1.
  pos = std::min<Long>(pos, m - l.VisibleRows + 1);
  pos = std::max<Long>(pos, 1);
  l.ScrollPos = static_cast<Single>(pos);
  if (Select) l.SelectedItem = Item;
}

// Folders come first, then files, numbered in one run through n, which becomes each item's Value.
// The item's Data tells them apart: 1 for a folder, 2 for a file.
void FillFileList(Integer ListID, const std::string& Folder, const std::string& Extension, bool WithFolders,
                  bool KeepExtension) {
  Integer i = FindListIndex(ListID);
  if (i == 0) return;
  GUILists[i].Items.Clear();
  Long n = 1;
  // Each icon is a square of 0.125 in texture coordinates; the folder's spans 0.5 to 0.625 and the
  // file's begins where it ends.
  auto icon = [](Single u0) { return MakeSprite(GeomGUIBasic, 0, u0, 0, u0 + 0.125f, 0.125f, 1, 1, 1, 1); };
  if (WithFolders) {
    GUISprite folderIcon = icon(0.5f);
    // A name without a dot counts as a folder; "." is never listed, ".." is the way up.
    for (const std::string& name : ListFolderEntries(Folder)) {
      // Stops while n still fits an Integer, as it is cast to one for each item.
      if (n >= 32766) break;
      if (!HasDot(name) || name == "..") {
        AddListItem(i, static_cast<Integer>(n), folderIcon, 22, 22, name, 25, 0, 0, 10, 0xFFFFFF, Double{1}, false);
        ++n;
      }
    }
  }
  GUISprite fileIcon = icon(0.625f);
  for (const std::string& name : ListFiles(Folder, Extension)) {
    if (n >= 32676) break;
    // Names without a dot are skipped because the folder pass claims them. When the extension is
    // cut, the limit of name.size() keeps the length from wrapping below zero for names under four
    // characters.
    if (HasDot(name) && name != ".") {
      // The text drops a dot and a three-letter extension.
      std::string text = KeepExtension ? name : name.substr(0, name.size() - std::min<size_t>(4, name.size()));
      AddListItem(i, static_cast<Integer>(n), fileIcon, 22, 22, text, 25, 0, 0, 10, 0xFFFFFF, Double{2}, false);
      ++n;
    }
  }
}
