/*
 * Checks that the per-user data folder is worked out from two directory values passed in as
 * arguments, and that the running executable can be found inside its reported folder.
 */
#include <gtest/gtest.h>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

// An absolute first value wins. A null, empty or relative one falls back to .local/share under
// home, and a home that is null or relative gives nullopt.
TEST(Paths, UserDataDirFollowsXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::filesystem::path> expected;
  } const cases[] = {
      {"/data", "/home/p", "/data/kestrabo"},
      {nullptr, "/home/p", "/home/p/.local/share/kestrabo"},
      {"", "/home/p", "/home/p/.local/share/kestrabo"},
      {"relative/dir", "/home/p", "/home/p/.local/share/kestrabo"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "not/absolute", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Paths::UserDataDir("kestrabo", c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

TEST(Paths, ExecutableDirIsWhereThisTestRuns) {
  auto dir = Paths::ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::exists(dir / Paths::ExecutablePath().filename()));
}

}  // namespace
}  // namespace engine
