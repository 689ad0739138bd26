// Content validator, the engineering and intelligence databases: every option list a slot can
// reach fits the icon column, every module and design can be previewed (a positive size, objects,
// the lights texture, mount rows), and every design's listed name fits the record list.
#include "battle_tables.h"

#include <algorithm>
#include <set>
#include <vector>

#include "screens/screens_internal.h"

namespace {
constexpr size_t kIconColumn = 7;      // the icons above the database's back button
constexpr size_t kListCharacters = 21;  // the record list's row width

using Options = std::vector<Integer>;

// What the options become when technology t is applied: its disables go, its enables come.
Options Apply(const Options& options, Integer t) {
  const TechCommon& c = Common(t);
  Options next;
  for (Integer o : options)
    if (std::find(c.Disables.items.begin() + 1, c.Disables.items.end(), o) == c.Disables.items.end()) next.push_back(o);
  for (Long k = 1; k <= c.Enables.Upper(); ++k)
    if (std::find(next.begin(), next.end(), c.Enables[k]) == next.end()) next.push_back(c.Enables[k]);
  std::sort(next.begin(), next.end());
  return next;
}
}  // namespace

// With every sector reward unlocked (as in developer mode) each option list a slot can reach, from
// an empty slot or from the command tower, shows whole in the column.
TEST(Databases, EveryReachableOptionListFitsTheIconColumn) {
  LoadBuiltTables();
  Options empty(TechTables.EmptyTech.Enables.items.begin() + 1, TechTables.EmptyTech.Enables.items.end());
  std::sort(empty.begin(), empty.end());
  std::set<Options> seen;
  std::vector<Options> open = {empty, Apply(empty, 710)};
  while (!open.empty()) {
    const Options options = open.back();
    open.pop_back();
    if (!seen.insert(options).second) continue;
    EXPECT_LE(options.size(), kIconColumn) << "a slot offering " << ::testing::PrintToString(options);
    for (Integer t : options)
      if (t != 700) open.push_back(Apply(options, t));
  }
  EXPECT_GT(seen.size(), 10u) << "the walk reached the module families";
}

// The database sizes a module's preview by its base model; a module without one shows none.
TEST(Databases, EveryModuleCanBePreviewed) {
  LoadBuiltTables();
  for (Integer id = 710; id < 790; ++id) {
    const TechCommon& c = Common(id);
    if (c.ID == 0 || c.MdleName.empty()) continue;
    const Model& m = SlotModel(Row(Long{GeomHardpoints} + c.BaseModel).Model1);
    EXPECT_GT(m.ScaleX, 0) << id;
    EXPECT_GE(m.Objects.Upper(), 1) << id;
  }
}

// The intelligence preview scales a hull by its length, adds its lights texture and fits its mounts.
TEST(Databases, EveryDesignCanBePreviewedWithItsMounts) {
  LoadBuiltTables();
  ASSERT_GE(EnemyDesigns.Upper(), 1);
  for (Long i = 1; i <= EnemyDesigns.Upper(); ++i) {
    const EnemyDesign& d = EnemyDesigns[i];
    ASSERT_TRUE(Geometry.Valid(d.Model)) << d.Name;
    const GeometryRec& row = Row(d.Model);
    const Model& hull = SlotModel(row.Model1);
    EXPECT_GT(hull.ScaleZ, 0) << d.Name;
    EXPECT_GE(hull.Objects.Upper(), 1) << d.Name;
    EXPECT_NE(row.Texture2, 0) << d.Name << ": the hull's lights texture";
    for (Long k = 1; k <= d.Turrets.Upper(); ++k) {
      const EnemyTurret& t = d.Turrets[k];
      ASSERT_TRUE(Geometry.Valid(t.Model)) << d.Name << " / " << t.Name;
      EXPECT_GE(SlotModel(Row(t.Model).Model1).Objects.Upper(), 1) << d.Name << " / " << t.Name;
    }
  }
}

TEST(Databases, EveryListedNameFitsTheRecordList) {
  LoadBuiltTables();
  for (Long i = 1; i <= EnemyDesigns.Upper(); ++i) {
    const std::string listed = ShortDesignName(EnemyDesigns[i].Name);
    EXPECT_FALSE(listed.empty()) << EnemyDesigns[i].Name;
    EXPECT_LE(listed.size(), kListCharacters) << EnemyDesigns[i].Name;
  }
}
