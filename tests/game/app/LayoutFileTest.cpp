#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/app/LayoutFile.h"

namespace kestrabo {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct LayoutFileTest : ::testing::Test {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kestrabo-layout-" + std::to_string(::getpid()));
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

// A driver reads the layout as the game last described it, never more often
// than the interval asks and never a text it already has.
TEST_F(LayoutFileTest, KeepsTheLatestLayoutAtMostOnceAnInterval) {
  LayoutFile file(folder / "layout.json", milliseconds(100));
  std::string layout = "{\"pullable\":false}";
  int asked = 0;
  auto describe = [&] {
    ++asked;
    return layout;
  };
  const Clock::time_point t0 = Clock::now();
  file.Update(describe, t0);
  EXPECT_EQ(Read(folder / "layout.json"), "{\"pullable\":false}\n");

  layout = "{\"pullable\":true}";
  file.Update(describe, t0 + milliseconds(50));  // not due yet
  EXPECT_EQ(asked, 1) << "the layout is not even described before it is due";
  EXPECT_EQ(Read(folder / "layout.json"), "{\"pullable\":false}\n");
  file.Update(describe, t0 + milliseconds(100));
  EXPECT_EQ(Read(folder / "layout.json"), "{\"pullable\":true}\n");

  // An unchanged layout leaves the file as it is: a reader's copy stays good.
  std::filesystem::remove(folder / "layout.json");
  file.Update(describe, t0 + milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(folder / "layout.json"));
  EXPECT_TRUE(file.error().empty());
}

TEST_F(LayoutFileTest, SaysWhyItCannotWriteAndStopsTrying) {
  std::filesystem::create_directories(folder / "taken");  // a folder where the file should go
  LayoutFile file(folder / "taken");
  int asked = 0;
  auto describe = [&] {
    ++asked;
    return std::string("{}");
  };
  file.Update(describe, Clock::now());
  EXPECT_NE(file.error().find("cannot write"), std::string::npos) << file.error();
  file.Update(describe, Clock::now() + std::chrono::seconds(1));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
}

}  // namespace
}  // namespace kestrabo
