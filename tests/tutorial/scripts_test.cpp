// The eight scripts read as tables: step numbers, message bands and order, the allowed list's
// entries, and whether each task's slot is shown and its technology allowed when the player is
// asked for it. These catch transcription slips that a played lesson shows only as a stall.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "station/station.h"

namespace {

// Both ends are inclusive. kBands is indexed by lesson number, so its entry 0 is only a filler.
struct Band {
  Integer first, last;
};
// The messages of each lesson's steps before its end.
const Band kBands[] = {{0, 0}, {111, 119}, {120, 131}, {132, 142}, {143, 159},
                       {160, 175}, {176, 192}, {193, 202}, {203, 212}};

// Calls f(lesson, script, row) for each step in script order. The row is a reference into
// script.Steps, not a copy, which lets a caller work out its index from its address.
template <typename F>
void ForEachRow(F f) {
  for (Integer lesson = 1; lesson <= kTutorialLessons; ++lesson) {
    const TutorialScript* script = FindTutorialScript(lesson);
    for (const TutorialStepRow& row : script->Steps) f(lesson, *script, row);
  }
}

bool HasWord(const std::vector<TutorialEffect>& effects, TutorialDo word) {
  return std::any_of(effects.begin(), effects.end(), [&](const TutorialEffect& e) { return e.Word == word; });
}

}  // namespace

TEST(TutorialScripts, OnlyLessonsOneToEightHaveScripts) {
  EXPECT_EQ(FindTutorialScript(0), nullptr);
  EXPECT_EQ(FindTutorialScript(9), nullptr);
  // Indexed by lesson, with entry 0 as filler. Steps count from 1, so the number of the end step
  // equals the number of rows.
  const size_t endSteps[] = {0, 10, 13, 12, 18, 17, 18, 11, 11};
  for (Integer lesson = 1; lesson <= kTutorialLessons; ++lesson) {
    ASSERT_NE(FindTutorialScript(lesson), nullptr);
    EXPECT_EQ(FindTutorialScript(lesson)->Steps.size(), endSteps[lesson]) << lesson;
  }
}

TEST(TutorialScripts, StepsAreNumberedFromOneAndOnlyTheLastEndsTheLesson) {
  ForEachRow([](Integer lesson, const TutorialScript& script, const TutorialStepRow& row) {
    // Steps is contiguous, so the distance from its first element is the row's index: the third
    // row gives 2 and must carry step number 3.
    const size_t index = static_cast<size_t>(&row - script.Steps.data());
    EXPECT_EQ(row.Step, static_cast<Integer>(index + 1)) << "lesson " << lesson;
    const bool last = index + 1 == script.Steps.size();
    EXPECT_EQ(HasWord(row.Effects, TutorialDo::LessonEnd), last) << "lesson " << lesson << " step " << row.Step;
    if (last) {
      EXPECT_EQ(row.Message, lesson == 8 ? 213 : 110) << lesson;
    }
    // Step 1 follows no task; only a check can fail and set back.
    if (row.Step == 1) {
      EXPECT_TRUE(row.Check.empty()) << lesson;
    }
    if (row.Check.empty()) {
      EXPECT_TRUE(row.SetBack.empty()) << "lesson " << lesson << " step " << row.Step;
    }
    // A set-back returns the player to an earlier step, so it must not end the lesson as well.
    EXPECT_FALSE(HasWord(row.SetBack, TutorialDo::LessonEnd));
  });
}

// Messages must rise strictly within a lesson, which rules out repeats and swapped steps but would
// allow a gap. The set of used records, gathered over all lessons, finds the gaps afterwards.
TEST(TutorialScripts, MessagesRunInOrderInsideEachLessonsBandAndEveryRecordIsUsed) {
  std::set<Integer> used;
  Integer previous = 0;
  ForEachRow([&](Integer lesson, const TutorialScript& script, const TutorialStepRow& row) {
    // Recorded before the early return below, so that the end messages count as used too.
    used.insert(row.Message);
    if (row.Step == 1) previous = 0;
    // The end step shows 110 or 213, which lie outside the lesson's band, so band and order are
    // not checked for it.
    if (row.Step == static_cast<Integer>(script.Steps.size())) return;
    const Band& band = kBands[lesson];
    EXPECT_TRUE(row.Message >= band.first && row.Message <= band.last)
        << "lesson " << lesson << " step " << row.Step << " shows " << row.Message;
    EXPECT_GT(row.Message, previous) << "lesson " << lesson << " step " << row.Step;
    previous = row.Message;
  });
  for (Integer record = kLessonEndMessage; record <= kTutorialEndMessage; ++record)
    EXPECT_EQ(used.count(record), 1u) << "record " << record << " is never shown";
}

// Each Allowed(i) names an entry of the list created before it, and slots and ships are the
// station's and the fleet's.
TEST(TutorialScripts, AllowedEntriesSlotsAndShipsAreInRange) {
  // Replays only the size of the allowed list. It carries over from step to step within a lesson,
  // because an Allow may refer to a list created several steps earlier.
  for (Integer lesson = 1; lesson <= kTutorialLessons; ++lesson) {
    Integer size = 0;  // the lesson start re-creates the list empty
    for (const TutorialStepRow& row : FindTutorialScript(lesson)->Steps) {
      for (const auto* effects : {&row.Effects, &row.SetBack}) {
        for (const TutorialEffect& e : *effects) {
          SCOPED_TRACE(::testing::Message() << "lesson " << lesson << " step " << row.Step);
          if (e.Word == TutorialDo::NewAllowedList) {
            size = e.A;
            // Items fills the list from its front and may be shorter than the list, but not
            // longer.
            EXPECT_LE(e.Items.size(), static_cast<size_t>(e.A));
          }
          if (e.Word == TutorialDo::Allow) {
            EXPECT_TRUE(e.A >= 1 && e.A <= size) << "Allowed(" << e.A << ")";
          }
          // Items holds slot numbers only for these words; for NewAllowedList it holds technology
          // ids, which would fail the slot range. For the remaining words the loop below runs over
          // an empty list.
          const bool slots = e.Word == TutorialDo::Show || e.Word == TutorialDo::Hide || e.Word == TutorialDo::Build ||
                             e.Word == TutorialDo::SwitchOff || e.Word == TutorialDo::Select ||
                             e.Word == TutorialDo::SectorsToSlot;
          for (Integer hp : slots ? e.Items : std::vector<Integer>{}) {
            EXPECT_TRUE(hp >= 1 && hp <= kCompactSlotCount) << hp;
          }
          for (const TutorialShip& s : e.Ships) {
            EXPECT_TRUE(s.Design >= 1 && s.Design <= 54) << s.Design;
            EXPECT_GE(s.Wave, 1);
          }
        }
      }
    }
  }
}

// When a step checks that the player built or upgraded a slot (or selected it), that slot was
// shown and the technology allowed by the steps before it.
TEST(TutorialScripts, EveryTaskSlotIsShownAndItsTechnologyAllowed) {
  // Replays each lesson's shown slots and allowed technologies without running the game. Each
  // row's check is tested first and its effects are applied after, because a check judges work the
  // player did under the earlier steps. Swapping the two would let a step show a slot too late and
  // still pass. Set-backs are not replayed.
  for (Integer lesson = 1; lesson <= kTutorialLessons; ++lesson) {
    std::set<Integer> shown;
    std::vector<Integer> allowed;
    for (const TutorialStepRow& row : FindTutorialScript(lesson)->Steps) {
      SCOPED_TRACE(::testing::Message() << "lesson " << lesson << " step " << row.Step);
      // Captures the list by reference, so it sees the entries as the preceding rows left them.
      const auto isAllowed = [&](Integer id) { return std::find(allowed.begin(), allowed.end(), id) != allowed.end(); };
      for (const TutorialCondition& c : row.Check) {
        if (c.Test == TutorialIf::AllAre) {
          for (Integer hp : c.Items) {
            EXPECT_EQ(shown.count(hp), 1u) << "slot " << hp << " is hidden";
          }
          // FamilyEmpty is looked up in the allowed list as 665; any other value is looked up as
          // it stands.
          EXPECT_TRUE(isAllowed(c.A == FamilyEmpty ? Integer{665} : c.A)) << c.A << " is not allowed";
        }
        if (c.Test == TutorialIf::LastUpgrade || c.Test == TutorialIf::LastUpgradeAtLevel) {
          EXPECT_EQ(shown.count(c.A), 1u) << "slot " << c.A << " is hidden";
          // Items lists alternatives here, so one allowed id is enough for the player to pass.
          EXPECT_TRUE(std::any_of(c.Items.begin(), c.Items.end(), isAllowed)) << "no upgrade asked for is allowed";
        }
        // These conditions name a single slot in A and ask for no technology, so only its
        // visibility matters.
        if (c.Test == TutorialIf::HardpointSelected || c.Test == TutorialIf::TargetClass) {
          EXPECT_EQ(shown.count(c.A), 1u) << "slot " << c.A << " is hidden";
        }
        if (c.Test == TutorialIf::LevelIs || c.Test == TutorialIf::LevelAtLeast || c.Test == TutorialIf::GroupIs) {
          for (Integer hp : c.Items) {
            EXPECT_EQ(shown.count(hp), 1u) << "slot " << hp << " is hidden";
          }
        }
      }
      // Effects apply in their written order: HideAll followed by Show leaves just the named slots
      // visible, while the reverse order would leave none.
      for (const TutorialEffect& e : row.Effects) {
        if (e.Word == TutorialDo::HideAll) shown.clear();
        if (e.Word == TutorialDo::Show) shown.insert(e.Items.begin(), e.Items.end());
        if (e.Word == TutorialDo::Hide)
          for (Integer hp : e.Items) shown.erase(hp);
        if (e.Word == TutorialDo::NewAllowedList) {
          // Entries beyond Items stay 0 until an Allow fills them: A = 3 with one item 700 gives
          // 700, 0, 0. The copy needs Items to be no longer than A, which the range test above
          // checks.
          allowed.assign(static_cast<size_t>(e.A), 0);
          std::copy(e.Items.begin(), e.Items.end(), allowed.begin());
        }
        // Entries count from 1, so A = 2 writes index 1. The new id replaces the old one, whose
        // technology then stops being allowed unless another entry also holds it.
        if (e.Word == TutorialDo::Allow) allowed[static_cast<size_t>(e.A - 1)] = e.B;
      }
    }
  }
}
