// Word wrap of a text box's rows. Each row in turn keeps what fits and pushes its overflow into
// the next row, breaking after a space or hyphen when the word across the limit is shorter than
// a row, else hard at the column limit. The last row holds at most Cols - 1 characters; what does
// not fit there is lost. The caret moves with the character it stands on.
#include <algorithm>

#include "gui/gui.h"

namespace {
bool IsBreak(char c) { return c == ' ' || c == '-'; }
}  // namespace

void WrapText(List<std::string>& Lines, Integer Cols, Integer Rows, GUICaret& Caret) {
  if (Cols < 1) return;
  const Long C = Cols;
  const Long R = std::min<Long>(Rows, Lines.Upper());
  for (Long r = 1; r <= R; ++r) {
    std::string s = Lines[r];
    const Long L = static_cast<Long>(s.size());
    if (L <= C) {
      if (r == R && L == C) Lines[r] = s.substr(0, static_cast<size_t>(C - 1));
      continue;
    }
    if (r == R) {
      Lines[r] = s.substr(0, static_cast<size_t>(C - 1));
      continue;
    }
    // a: the first break from column C + 1 on (or L); b: the last break at or before C + 1 (or 1).
    Long a = C + 1;
    while (!IsBreak(s[static_cast<size_t>(a - 1)]) && a != L) ++a;
    Long b = C + 1;
    while (!IsBreak(s[static_cast<size_t>(b - 1)]) && b != 1) --b;
    Long cut = a - b < C ? b : C;
    Lines[r + 1] = s.substr(static_cast<size_t>(cut)) + Lines[r + 1];
    Lines[r] = s.substr(0, static_cast<size_t>(cut));
    if (Caret.Row == r && Caret.Col >= cut) {
      Caret.Col = static_cast<Integer>(Caret.Col - cut);
      Caret.Row = static_cast<Integer>(r + 1);
      if (Caret.Col == 0) Caret.Col = 1;
    }
  }
  if (Caret.Col > C) {
    Caret.Row = static_cast<Integer>(Caret.Row + 1);
    Caret.Col = 1;
  }
}
