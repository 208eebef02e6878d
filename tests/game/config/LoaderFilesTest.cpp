// Reading the file itself: where it is looked for, and files that cannot be used.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/config/ConfigLoader.h"
#include "tests/game/config/ConfigText.h"

namespace kestrabo {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  // The process id keeps test processes that run side by side apart. Within one process the path
  // is the same each time, so two of these must not be alive together: the first one destroyed
  // would remove the other's folder.
  TempDir() : path_(fs::temp_directory_path() / ("kestrabo-config-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ConfigFiles, UnreadableFilesAreRefusedWithoutALine) {
  TempDir dir;
  const fs::path missing = dir.path() / "missing.toml";
  ConfigResult r = ConfigLoader::Load(missing);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().line, 0);
  EXPECT_EQ(r.error().ToString(), missing.string() + ": cannot be read: No such file or directory");

  r = ConfigLoader::Load(dir.path());
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message, testing::HasSubstr("is a folder"));
}

TEST(ConfigFiles, OversizedFilesAreRefusedUnread) {
  TempDir dir;
  const fs::path big = dir.path() / "big.toml";
  {
    // The inner block closes the stream before Load runs, so the buffered bytes have reached the
    // file and its size is the full one.
    std::ofstream out(big, std::ios::binary);
    // Each comment line is 2 + 1022 + 1 = 1025 bytes. The loop stops once the total has passed
    // MaxFileSize, so the file is over the limit by at most one such line.
    const std::string comment = "# " + std::string(1022, 'x') + "\n";
    for (size_t written = 0; written <= ConfigLoader::MaxFileSize; written += comment.size()) out << comment;
  }
  ConfigResult r = ConfigLoader::Load(big);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message, testing::HasSubstr("is larger than"));
  EXPECT_FALSE(ConfigLoader::LoadFromString(std::string(ConfigLoader::MaxFileSize + 1, ' '), "big"));
}

TEST(ConfigFiles, LoadsFromAPath) {
  TempDir dir;
  const fs::path copy = dir.path() / "kestrabo.toml";
  fs::copy_file(KESTRABO_TEST_SHIPPED_CONFIG, copy);
  ConfigResult r = ConfigLoader::Load(copy);
  ASSERT_TRUE(r) << r.error().ToString();
}

TEST(ConfigFiles, EmptyFileNamesTheFirstMissingTable) {
  ConfigResult r = ConfigLoader::LoadFromString("", "empty.toml");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().ToString(), "empty.toml:1: grid: is required but missing");
}

// The executable looks beside itself first, then in an installed share
// folder, then in the source tree; the build copies the file beside it.
TEST(ConfigFiles, DefaultPathIsFoundAndLoads) {
  const auto paths = ConfigLoader::DefaultSearchPaths();
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(paths.front().filename(), "kestrabo.toml");
  EXPECT_EQ(paths.front().parent_path().filename(), "config");
  EXPECT_EQ(paths.back(), fs::path(KESTRABO_TEST_SHIPPED_CONFIG));
  const auto found = ConfigLoader::DefaultPath();
  ASSERT_TRUE(found);
  ConfigResult r = ConfigLoader::Load(*found);
  EXPECT_TRUE(r) << r.error().ToString();
}

TEST(ConfigFiles, ReportPrintsOneLineAndGivesTheDataExitCode) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // The third value, 3, does not show up in the printed line; the 3 expected below is the exit
  // code.
  ConfigError e{"kestrabo.toml", 42, 3, "guns.ShotGunSet.radius", "must be greater than 0 (got -1)"};
  EXPECT_EQ(ReportConfigError(e, out), 3);
  EXPECT_EQ(ConfigExitCode, 3);
  // A stream opened for update must be repositioned between writing and reading, and the read has
  // to start at the beginning.
  std::rewind(out);
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  std::fclose(out);
  EXPECT_STREQ(line,
               "kestrabo: bad scene data: kestrabo.toml:42: guns.ShotGunSet.radius: must be greater than 0 (got -1)\n");
}

}  // namespace
}  // namespace kestrabo
