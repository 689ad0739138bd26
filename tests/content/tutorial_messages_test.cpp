// Content validator, tutorial messages: each message that asks the player for a task names every
// technology by the name its command-bar button shows (read from the loaded technology table, so
// renaming a technology breaks this until the message follows) and every key the task needs.
#include "battle_tables.h"

#include <map>
#include <set>

#include "gui/gui.h"
#include "hud/hud_internal.h"

namespace {

// The record as the panel shows it (rows of 50 columns), the rows joined by one blank and runs of
// blanks made one.
std::string PanelText(Integer record) {
  const std::string raw = ReadMessageRecord(GameFile("Data") + "/", "Kalvyn.msg", record);
  std::string joined;
  for (size_t row = 0; row < raw.size(); row += 50) joined += raw.substr(row, 50) + " ";
  std::string text;
  for (char c : joined)
    if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
  return text;
}

struct Ask {
  std::vector<Integer> techs;       // named by their UpgradeName
  std::vector<Long> ordnance;       // named by their OrdnanceTechs Name
  std::vector<std::string> keys;    // as the bar's tooltips show them, or the combination
};

// What each record asks for beyond the technologies its following check names.
const std::map<Integer, Ask> kAsks = {
    {116, {{}, {}, {"Shift"}}},
    {118, {{}, {}, {"Ctrl+1"}}},
    {119, {{}, {}, {"[V]"}}},
    {124, {{712}, {}, {}}},
    {125, {{712, 713}, {}, {}}},
    {126, {{711}, {}, {}}},
    {131, {{781, 782, 783}, {}, {}}},
    {146, {{}, {}, {"[A]"}}},
    {147, {{}, {}, {"[A]", "Shift"}}},
    {155, {{}, {}, {"[A]"}}},
    {156, {{}, {}, {"[T]"}}},
    {165, {{}, {}, {"[O]"}}},
    {171, {{}, {}, {"[P]"}}},
    {180, {{}, {}, {"[S]"}}},
    {183, {{762}, {}, {}}},
    {185, {{761}, {}, {}}},
    {187, {{763}, {}, {}}},
    {188, {{764, 765}, {}, {}}},
    {189, {{720}, {}, {}}},
    {190, {{}, {}, {"[T]"}}},
    {192, {{740}, {1, 2}, {"[V]"}}},
    {196, {{771}, {}, {}}},
    {198, {{}, {}, {"[E]"}}},
    {200, {{772}, {}, {}}},
    {204, {{760}, {}, {"[S]", "12"}}},
    {209, {{711}, {}, {}}},
    {210, {{751, 761, 772}, {}, {}}},
};

void ExpectNames(Integer record, const std::string& text, Integer tech) {
  const TechCommon& c = Common(tech);
  ASSERT_EQ(c.ID, tech);
  EXPECT_NE(text.find(c.UpgradeName), std::string::npos)
      << "record " << record << " does not name \"" << c.UpgradeName << "\" (" << tech << "): " << text;
}

}  // namespace

TEST(TutorialMessages, EachAskNamesTheTechnologiesAndKeysItsTaskNeeds) {
  LoadBuiltTables();
  std::set<Integer> checked;
  // The technologies a check names, in the record shown before it.
  for (Integer lesson = 1; lesson <= kTutorialLessons; ++lesson) {
    const std::vector<TutorialStepRow>& steps = FindTutorialScript(lesson)->Steps;
    for (size_t k = 1; k < steps.size(); ++k) {
      const Integer record = steps[k - 1].Message;
      const std::string text = PanelText(record);
      for (const TutorialCondition& c : steps[k].Check) {
        if (c.Test == TutorialIf::AllAre && c.A != FamilyEmpty) ExpectNames(record, text, c.A);
        if (c.Test == TutorialIf::LastUpgrade || c.Test == TutorialIf::LastUpgradeAtLevel)
          for (Integer tech : c.Items) ExpectNames(record, text, tech);
        checked.insert(record);
      }
    }
  }
  for (const auto& [record, ask] : kAsks) {
    const std::string text = PanelText(record);
    for (Integer tech : ask.techs) ExpectNames(record, text, tech);
    for (Long k : ask.ordnance) {
      const std::string& name = TechTables.OrdnanceTechs[k].Name;
      EXPECT_NE(text.find(name), std::string::npos) << "record " << record << " does not name " << name;
    }
    for (const std::string& key : ask.keys)
      EXPECT_NE(text.find(key), std::string::npos) << "record " << record << " does not ask for " << key;
  }
  EXPECT_GE(checked.size(), 40u) << "the scripts' checks were not all read";
}

// A message that asks nothing says what to click to go on; the end messages point onwards.
TEST(TutorialMessages, EveryLessonMessageSaysHowToGoOn) {
  for (Integer record = 111; record <= 212; ++record) {
    const std::string text = PanelText(record);
    EXPECT_NE(text.find("Click to proceed"), std::string::npos) << "record " << record << ": " << text;
  }
  EXPECT_NE(PanelText(110).find("lesson"), std::string::npos);
  EXPECT_NE(PanelText(213).find("Exit tutorial [ESC]"), std::string::npos);
}
