#include "tests/datatables/fixtures.h"

namespace {
// Every test starts from empty tables, also when the whole executable runs in one process.
class ResetTablesBeforeEachTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    ResetGameData();
    DeveloperMode = false;
    InitStep.clear();
  }
};

const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ResetTablesBeforeEachTest);
  return true;
}();
}  // namespace
