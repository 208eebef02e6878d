#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/EventLog.h"
#include "engine/services/SocialClient.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  TempFolder() {
    path = fs::temp_directory_path() / ("kestrabo-services-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CapturedLog {
  std::vector<std::string> lines;
  Log::Sink previous;
  CapturedLog() {
    previous = Log::SetSink([this](std::string_view sub, std::string_view line) {
      lines.push_back(std::string(sub) + ": " + std::string(line));
    });
  }
  ~CapturedLog() { Log::SetSink(previous); }
};

// Each event is one JSON line appended to the file, its texts escaped, and
// a second log on the same file adds to it rather than replacing it.
TEST(EventLog, AppendsOneEscapedJsonLineAnEvent) {
  TempFolder dir;
  const fs::path file = dir.path / "analytics.jsonl";
  EventLog(file).Append("analytics", "client_started", {{"note", "a \"quoted\"\nline\\"}});
  EventLog log(file);
  log.Append("secondary", "session_start");
  const std::string text = ReadAll(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_NE(text.find(R"("client": "analytics", "event": "client_started", "note": "a \"quoted\"\u000aline\\"})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("client": "secondary", "event": "session_start"})"), std::string::npos) << text;
  EXPECT_EQ(text.rfind("{\"time\": \"", 0), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
}

// A log without a file keeps its lines in memory; one whose file cannot be
// written says so once and the game goes on.
TEST(EventLog, WithoutAFileOrWithAnUnwritableOneNothingStops) {
  EventLog memory;
  memory.Append("analytics", "client_started");
  EXPECT_EQ(memory.lines().size(), 1u);

  TempFolder dir;
  CapturedLog captured;
  EventLog broken(dir.path / "no-such-folder" / "analytics.jsonl");
  broken.Append("analytics", "a");
  broken.Append("analytics", "b");
  EXPECT_EQ(broken.lines().size(), 2u);
  ASSERT_EQ(captured.lines.size(), 1u);
  EXPECT_NE(captured.lines[0].find("cannot append"), std::string::npos);
}

// The file is moved to <file>.1 before a line would take it past its
// limit, replacing an older one, so two files of about the limit are all
// the log ever keeps; lines stay whole across the move.
TEST(EventLog, RotatesAtItsLimitKeepingOneOlderFile) {
  TempFolder dir;
  const fs::path file = dir.path / "analytics.jsonl";
  constexpr uint64_t kLimit = 4096;
  EventLog log(file, kLimit);
  EXPECT_EQ(log.OlderFile(), dir.path / "analytics.jsonl.1");
  const auto countLines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  std::string olderBefore;
  for (int i = 0; i < 400; ++i) {
    log.Append("analytics", "event", {{"n", std::to_string(i)}});
    ASSERT_LE(fs::file_size(file), kLimit) << "event " << i;
    if (fs::exists(log.OlderFile())) {
      const std::string older = ReadAll(log.OlderFile());
      EXPECT_LE(older.size(), kLimit);
      EXPECT_EQ(older.back(), '\n');
    }
  }
  // Every line is in one of the two files or was dropped with an older file;
  // the newest ones are all there, in order.
  const std::string newest = ReadAll(log.OlderFile()) + ReadAll(file);
  EXPECT_NE(newest.find("\"n\": \"399\"}\n"), std::string::npos);
  EXPECT_LT(newest.find("\"n\": \"398\"}"), newest.find("\"n\": \"399\"}"));
  EXPECT_GT(countLines(newest), 40);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

// A link or a pipe at the file's name is never written through (nor waited
// on): the events of the run are dropped, said once.
TEST(EventLog, NeverWritesThroughALinkOrIntoAPipe) {
  TempFolder dir;
  { std::ofstream(dir.path / "elsewhere") << "precious\n"; }
  fs::create_symlink(dir.path / "elsewhere", dir.path / "linked.jsonl");
  ASSERT_EQ(::mkfifo((dir.path / "piped.jsonl").c_str(), 0600), 0);
  for (const char* name : {"linked.jsonl", "piped.jsonl"}) {
    SCOPED_TRACE(name);
    CapturedLog captured;
    EventLog log(dir.path / name);
    log.Append("analytics", "client_started");
    log.Append("analytics", "session_start");
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_NE(captured.lines[0].find("cannot append"), std::string::npos) << captured.lines[0];
  }
  EXPECT_EQ(ReadAll(dir.path / "elsewhere"), "precious\n");
}

// The key starts the client only in its 20-character upper-case form, and
// is written nowhere: not to the event file, not to the log.
TEST(AnalyticsClient, StartsWithAWellFormedKeyAndNeverWritesIt) {
  struct Case {
    const char* key;
    bool starts;
  } cases[] = {
      {"QW7NB4ZKTR2HXM9LPY6F", true},  {"QW7NB4ZKTR2HXM9LPY6", false},  {"QW7NB4ZKTR2HXM9LPY6FX", false},
      {"qw7nb4zktr2hxm9lpy6f", false}, {"QW7NB4ZKTR2HXM9LPY6-", false}, {"", false},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    CapturedLog captured;
    auto events = std::make_shared<EventLog>(dir.path / "analytics.jsonl");
    auto client = AnalyticsClient::Builder({events, {}, "1.2.3"})
                      .WithLogEnabled(true)
                      .WithLogLevel(AnalyticsClient::LogLevel::Verbose)
                      .WithMessagingEnabled(false)
                      .Build(c.key);
    EXPECT_EQ(client != nullptr, c.starts) << c.key;
    const std::string text = ReadAll(dir.path / "analytics.jsonl");
    EXPECT_EQ(text.find("client_started") != std::string::npos, c.starts) << c.key;
    if (*c.key) {
      EXPECT_EQ(text.find(c.key), std::string::npos) << "the key went into the event file";
      for (const std::string& line : captured.lines) EXPECT_EQ(line.find(c.key), std::string::npos) << line;
    }
    EXPECT_EQ(captured.lines.size(), 1u) << "one line: started, or why not";
  }
}

// The settings chosen on the builder are the client's, and the start event
// records them.
TEST(AnalyticsClient, TheBuildersSettingsAreRecordedInTheStartEvent) {
  auto events = std::make_shared<EventLog>();
  auto client = AnalyticsClient::Builder({events, {}, "1.2.3"})
                    .WithLogLevel(AnalyticsClient::LogLevel::Verbose)
                    .WithMessagingEnabled(false)
                    .Build("QW7NB4ZKTR2HXM9LPY6F");
  ASSERT_TRUE(client);
  EXPECT_EQ(client->settings().logLevel, AnalyticsClient::LogLevel::Verbose);
  EXPECT_FALSE(client->settings().crashReporting);
  ASSERT_EQ(events->lines().size(), 1u);
  EXPECT_NE(events->lines()[0].find(
                R"("version": "1.2.3", "crash_reporting": "off", "log_level": "verbose", "messaging": "off")"),
            std::string::npos)
      << events->lines()[0];
}

// A fatal signal leaves a crash report with the signal, the version and a
// backtrace, and the process still dies of that signal.
TEST(CrashReporter, AFatalSignalLeavesAReportAndTheProcessStillDiesOfIt) {
  if (!CrashReporter::Available()) GTEST_SKIP() << "the sanitizers own the fatal signals in this build";
  TempFolder dir;
  EXPECT_EXIT(
      {
        CrashReporter::Install(dir.path, "9.8.7-test");
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  std::vector<fs::path> reports;
  for (const auto& entry : fs::directory_iterator(dir.path))
    if (entry.path().filename().string().rfind("crash-", 0) == 0) reports.push_back(entry.path());
  ASSERT_EQ(reports.size(), 1u);
  const std::string text = ReadAll(reports[0]);
  EXPECT_NE(text.find("version: 9.8.7-test\n"), std::string::npos) << text;
  EXPECT_NE(text.find("signal: 11 (SIGSEGV)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 6) << "the backtrace has frames";
  EXPECT_FALSE(CrashReporter::Installed()) << "the child installed it, not this process";
  EXPECT_FALSE(CrashReporter::Install({}, "1")) << "no folder, no reporter";
}

// Nobody signs in on a desktop: initialising reports an initialised client
// with no user, at once.
TEST(SocialClient, InitialisesAtOnceWithNobodyLoggedIn) {
  SocialClient client;
  int calls = 0;
  client.Initialize(
      [&](bool loggedIn, bool initialized) {
        ++calls;
        EXPECT_FALSE(loggedIn);
        EXPECT_TRUE(initialized);
      },
      [](bool) { ADD_FAILURE() << "the client shows no screens of its own"; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(client.initialized());
}

}  // namespace
}  // namespace engine
