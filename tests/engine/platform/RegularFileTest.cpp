// Files opened for the player: a pipe, a device or a folder at the path is
// refused without blocking, and nothing is ever written through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/platform/RegularFile.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace engine {
namespace {

using Problem = RegularFile::Problem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Each row names one kind of path with the outcome ReadAll must report for it: the return value,
// the Problem and the exact error text, which stays empty on success.
TEST(RegularFile, ReadsOnlyRegularFilesAndNeverBlocks) {
  TempFolder dir;
  WriteFile(dir / "data", "hello");
  std::filesystem::create_symlink(dir / "data", dir / "link");
  // No process holds the other end of this pipe, so a plain blocking open for reading would wait
  // forever. A lost non-blocking open therefore shows up as a hanging test, not as a failed
  // expectation.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::filesystem::path path;
    Problem problem;
    std::string error;
  } const cases[] = {
      {dir / "data", Problem::kNone, ""},
      {dir / "link", Problem::kNone, ""},  // links are followed for reading
      {dir / "missing", Problem::kMissing, "there is no such file"},
      {dir / "pipe", Problem::kNotRegular, "a named pipe, not a regular file"},
      {dir / "folder", Problem::kNotRegular, "a folder, not a file"},
      {"/dev/zero", Problem::kNotRegular, "a device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string contents, error;
    // Starts at a value no row expects, so a ReadAll that leaves it unset fails, even on the rows
    // that succeed.
    Problem problem = Problem::kSystem;
    const bool ok = RegularFile::ReadAll(c.path, &contents, &error, 0, &problem);
    EXPECT_EQ(ok, c.problem == Problem::kNone);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(error, c.error);
    if (ok) {
      EXPECT_EQ(contents, "hello");
    }
  }
}

// The limit is inclusive: 1001 bytes are refused under a limit of 1000, but read in full under a
// limit of 1001.
TEST(RegularFile, RefusesAFileOverItsLimitBeforeReadingIt) {
  TempFolder dir;
  WriteFile(dir / "big", std::string(1001, 'x'));
  RegularFile f = RegularFile::OpenForReading(dir / "big", 1000);
  EXPECT_FALSE(f);
  EXPECT_EQ(f.problem(), Problem::kTooLarge);
  EXPECT_EQ(f.error(), "larger than 1000 bytes");
  std::string contents, error;
  EXPECT_TRUE(RegularFile::ReadAll(dir / "big", &contents, &error, 1001));
  EXPECT_EQ(contents.size(), 1001u);
}

// The file has 10 bytes when it is opened, so the size check at opening passes. Only a second
// check during ReadRest can notice the growth, and it must turn the problem of an already open
// file into kTooLarge.
TEST(RegularFile, TheLimitHoldsForAFileThatGrowsWhileItIsRead) {
  TempFolder dir;
  WriteFile(dir / "growing", std::string(10, 'x'));
  RegularFile f = RegularFile::OpenForReading(dir / "growing", 100);
  ASSERT_TRUE(f);
  WriteFile(dir / "growing", std::string(200 * 1024, 'y'));  // same inode, now larger
  std::string out, error;
  EXPECT_FALSE(f.ReadRest(&out, &error));
  EXPECT_EQ(f.problem(), Problem::kTooLarge);
  // The bound is 100 + 65536 = 65636 bytes, while the file now holds 204800, so a read that ran to
  // the end would fail here.
  EXPECT_LE(out.size(), 100u + (1u << 16)) << "stops within one block of the limit";
}

TEST(RegularFile, AppendingAndWritingNeverGoThroughALink) {
  TempFolder dir;
  WriteFile(dir / "victim", "precious");
  std::filesystem::create_symlink(dir / "victim", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::filesystem::path path;
    Problem problem;
  } const cases[] = {
      {dir / "link", Problem::kLink},
      {dir / "pipe", Problem::kNotRegular},
      {dir / "folder", Problem::kNotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Both ways of opening run on each path before anything is checked, since a refusal by one
    // says nothing about the other.
    const RegularFile opened[] = {RegularFile::OpenForAppend(c.path), RegularFile::OpenForWriting(c.path)};
    for (const RegularFile& f : opened) {
      EXPECT_FALSE(f);
      EXPECT_EQ(f.problem(), c.problem) << f.error();
    }
  }
  // Opening alone can do harm: an open that truncated through the link would empty the victim even
  // if the handle were then refused.
  EXPECT_EQ(ReadFile(dir / "victim"), "precious");
}

TEST(RegularFile, AppendsToAndRewritesRegularFiles) {
  TempFolder dir;
  std::string error;
  {
    // The file does not exist yet, so opening for append has to create it.
    RegularFile f = RegularFile::OpenForAppend(dir / "log");
    ASSERT_TRUE(f) << f.error();
    EXPECT_TRUE(f.Write("one\n", &error));
  }
  {
    RegularFile f = RegularFile::OpenForAppend(dir / "log");
    // The size already counts what the file held when it was opened, here the four bytes of
    // "one\n".
    EXPECT_EQ(f.size(), 4u);
    EXPECT_TRUE(f.Write("two\n", &error));
  }
  EXPECT_EQ(ReadFile(dir / "log"), "one\ntwo\n");
  {
    // Opening for writing must drop the old contents: writing "new" over the start of the eight
    // old bytes would otherwise leave "new\ntwo\n".
    RegularFile f = RegularFile::OpenForWriting(dir / "log");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f.Write("new", &error));
  }
  EXPECT_EQ(ReadFile(dir / "log"), "new");
}

TEST(RegularFile, WritesAtomicallyReplacingALinkInsteadOfItsTarget) {
  TempFolder dir;
  WriteFile(dir / "victim", "precious");
  std::filesystem::create_symlink(dir / "victim", dir / "out");
  std::string error;
  ASSERT_TRUE(RegularFile::WriteAtomically(dir / "out", "fresh", &error)) << error;
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "out"));
  EXPECT_EQ(ReadFile(dir / "out"), "fresh");
  EXPECT_EQ(ReadFile(dir / "victim"), "precious");
  // Nothing else is left in the folder: no temporary file stays behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file() ? 1 : 0;
  // The two are "victim" and "out", which is now a file of its own.
  EXPECT_EQ(files, 2);
  // A folder in the way: refused, and no temporary file stays either.
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(RegularFile::WriteAtomically(dir / "folder", "x", &error));
  files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file() ? 1 : 0;
  // The folder is not a regular file and does not count, so a third one could only be a leftover
  // temporary.
  EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace engine
