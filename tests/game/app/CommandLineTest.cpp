/*
 * Checks how argument lists become AppOptions, and how a RunReport becomes JSON text and a file.
 * The command-line tests go through ParseCommandLine, which fills an options object owned by the
 * caller and returns an action, an exit code and a message. The report tests fill plain fields,
 * call ToJson and search the text for exact fragments, so spacing, neighbouring fields and number
 * formats are part of what is checked. Frame times are reduced to percentiles by SetFrameTimes,
 * from a vector or from a FrameTimeHistogram, and that has to happen before ToJson for them to
 * show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/app/CommandLine.h"
#include "game/app/RunReport.h"

namespace kestrabo::test {
namespace {

// Puts a program name in front, as main would receive it, so the real arguments start at index 1.
// The options stay with the caller, which lets a test look at fields that no flag touched.
CommandLineResult Parse(std::initializer_list<const char*> args, AppOptions& o) {
  std::vector<const char*> argv = {"kestrabo"};
  argv.insert(argv.end(), args.begin(), args.end());
  // The vector has no null entry after the last argument, unlike main's argv, so the parser has to
  // stop at the count.
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(CommandLineTest, GoodCommandLinesRunWithTheirValues) {
  AppOptions o;
  auto r = Parse(
      {"--view-model", "3", "--screenshot", "shot.png", "--window", "720x1280", "--seed", "9", "--mute", "--dev"}, o);
  // ASSERT rather than EXPECT: the values below mean nothing once the line is refused, and the
  // message then tells why.
  ASSERT_EQ(r.action, CommandLineResult::Action::Run) << r.message;
  EXPECT_EQ(o.viewModel, 3);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.frames, 60);  // a screenshot without --frames waits for a settled picture
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_TRUE(o.mute);
  EXPECT_TRUE(o.dev);
  EXPECT_TRUE(o.fixedFrames());

  AppOptions plain;
  // With no arguments argv holds just the program name, so this object also supplies the defaults
  // compared further down.
  ASSERT_EQ(Parse({}, plain).action, CommandLineResult::Action::Run);
  EXPECT_FALSE(plain.fixedFrames());  // a played game runs on real time
  AppOptions headless;
  ASSERT_EQ(Parse({"--headless", "--frames", "10"}, headless).action, CommandLineResult::Action::Run);
  EXPECT_EQ(headless.frames, 10);
  AppOptions bot;
  ASSERT_EQ(Parse({"--headless", "--autoplay", "--levels", "12", "--data-dir", "d", "--report", "r.json",
                   "--start-level", "24"},
                  bot)
                .action,
            CommandLineResult::Action::Run);
  EXPECT_EQ(bot.startLevel, 24);
  // -1 marks a start level that was not given. It cannot clash with a real request, because
  // "--start-level -1" is refused in the table of bad lines.
  EXPECT_EQ(plain.startLevel, -1);
  EXPECT_TRUE(bot.autoplay);
  EXPECT_EQ(bot.levels, 12);
  EXPECT_EQ(bot.frames, -1);  // runs until the levels are played
  EXPECT_EQ(bot.dataDir, "d");
  EXPECT_EQ(bot.bot, "exact");
  EXPECT_FALSE(bot.checkInvariants);
  // The same convention as the start level: -1 means no amount was asked for, and negative amounts
  // are refused on the command line.
  EXPECT_EQ(bot.startMoney, -1);
  EXPECT_TRUE(bot.givesUpStuckLevels());
  EXPECT_FALSE(plain.givesUpStuckLevels());
  AppOptions soak;
  ASSERT_EQ(Parse({"--headless", "--autoplay", "--bot", "person", "--levels", "3", "--check-invariants",
                   "--start-money", "50000"},
                  soak)
                .action,
            CommandLineResult::Action::Run);
  EXPECT_EQ(soak.bot, "person");
  EXPECT_TRUE(soak.checkInvariants);
  EXPECT_EQ(soak.startMoney, 50000);
  AppOptions checkedReplay;
  // /dev/null opens but holds no data, so parsing needs the replay file to be openable and does
  // not ask for valid content. A path that cannot be opened is refused in the next test.
  ASSERT_EQ(Parse({"--replay", "/dev/null", "--check-invariants"}, checkedReplay).action,
            CommandLineResult::Action::Run);
  EXPECT_TRUE(checkedReplay.checkInvariants);
  AppOptions print;
  ASSERT_EQ(Parse({"--print-save", "--data-dir", "d"}, print).action, CommandLineResult::Action::Run);
  EXPECT_TRUE(print.printSave);
  // The indices are the screen numbers stored in startScreen. Gameplay is 1, which is also the
  // default, so shop and settings are the two that prove the flag has an effect.
  for (auto [name, index] : {std::pair{"shop", 0}, std::pair{"gameplay", 1}, std::pair{"settings", 2}}) {
    AppOptions screen;
    ASSERT_EQ(Parse({"--screen", name}, screen).action, CommandLineResult::Action::Run) << name;
    EXPECT_EQ(screen.startScreen, index) << name;
  }
  EXPECT_EQ(plain.startScreen, 1) << "the game opens on the gameplay screen";
  // Recorded runs and replays, in a window too, run on the fixed clock.
  AppOptions recorded, replayed;
  ASSERT_EQ(Parse({"--record", "r.replay"}, recorded).action, CommandLineResult::Action::Run);
  EXPECT_TRUE(recorded.fixedFrames());
  ASSERT_EQ(Parse({"--headless", "--replay", "/dev/null"}, replayed).action, CommandLineResult::Action::Run);
  EXPECT_TRUE(replayed.fixedFrames());
}

TEST(CommandLineTest, BadCommandLinesExitWithCodeTwoAndSayWhy) {
  // One refused line and a piece of text its message must contain, usually the flag to blame.
  // Where two flags conflict, this pins which of them gets named.
  struct Case {
    std::vector<const char*> args;
    const char* mentions;
  };
  // Each line should fail for a single reason. That is why the replay conflicts use /dev/null,
  // which is accepted on its own: "--replay /dev/null --seed 3" can then be refused for the seed
  // alone.
  const Case cases[] = {
      {{"--window", "540"}, "--window"},
      {{"--window", "100x100"}, "--window"},
      {{"--window", "540x960x2"}, "--window"},
      {{"--window", "-540x960"}, "--window"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "many"}, "--frames"},
      {{"--view-model", "-1"}, "--view-model"},
      {{"--headless"}, "--frames"},
      {{"--headless", "--frames", "5", "--screenshot", "a.png"}, "window"},
      {{"--levels", "3"}, "--autoplay"},
      {{"--config", "/no/such/kestrabo.toml"}, "kestrabo.toml"},
      {{"--no-such-flag"}, "no-such-flag"},
      {{"--headless", "--autoplay"}, "--levels"},
      {{"--print-save", "--autoplay"}, "--print-save"},
      {{"--print-save", "--view-model", "2"}, "--print-save"},
      {{"--screen", "quit"}, "--screen"},
      {{"--screen", "shop", "--view-model", "2"}, "--screen"},
      {{"--start-level", "-1"}, "--start-level"},
      {{"--start-level", "3", "--view-model", "2"}, "--start-level"},
      // A replay brings its own seed, options and input.
      {{"--replay", "/dev/null", "--seed", "3"}, "--seed"},
      {{"--replay", "/dev/null", "--autoplay"}, "--autoplay"},
      {{"--replay", "/dev/null", "--start-money", "10"}, "--start-money"},
      {{"--bot", "person"}, "--autoplay"},
      {{"--autoplay", "--bot", "careless"}, "--bot"},
      {{"--start-money", "-5"}, "--start-money"},
      {{"--start-money", "5", "--view-model", "2"}, "--start-money"},
      {{"--replay", "/dev/null", "--record", "again.replay"}, "--record"},
      {{"--replay", "/no/such.replay"}, "--replay"},
      {{"--record", "r.replay", "--view-model", "2"}, "--record"},
  };
  for (const Case& c : cases) {
    // Built by hand because Parse takes an initializer_list, which cannot be made from the vector
    // in a Case.
    std::vector<const char*> argv = {"kestrabo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Fresh options for each case, so a value left by one refused line cannot make the next one
    // fail.
    AppOptions o;
    auto r = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    EXPECT_EQ(r.action, CommandLineResult::Action::Exit) << c.args[0];
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
  }
}

TEST(CommandLineTest, HelpExitsWithZeroAndListsTheOptions) {
  AppOptions o;
  auto r = Parse({"--help"}, o);
  EXPECT_EQ(r.action, CommandLineResult::Action::Exit);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* flag : {"--headless", "--window", "--screenshot", "--frames", "--view-model", "--data-dir"})
    EXPECT_NE(r.message.find(flag), std::string::npos) << flag;
}

TEST(RunReportTest, TheReportIsValidJsonWhateverTheNamesHold) {
  RunReport r;
  r.frames = 120;
  // A quote and a newline would each end or break a JSON string if written raw; the backslashes in
  // the path below would be read as escapes.
  r.scene = "Model\"Viewer\"\n";
  r.screenshot = "C:\\shots\\a.png";
  const std::string json = r.ToJson();
  EXPECT_NE(json.find("\"frames\": 120"), std::string::npos);
  EXPECT_NE(json.find("Model\\\"Viewer\\\"\\n"), std::string::npos);
  EXPECT_NE(json.find("C:\\\\shots\\\\a.png"), std::string::npos);
  EXPECT_EQ(RunReport::Escape(std::string("\x01", 1)), "\\u0001");

  const auto path = std::filesystem::temp_directory_path() / "kestrabo-report-test.json";
  std::string error;
  ASSERT_TRUE(r.Write(path.string(), error)) << error;
  std::ifstream in(path);
  // Stream-buffer iterators copy whitespace too, which the exact comparison needs; operator>>
  // would skip it. The extra parentheses keep the line from being parsed as a function
  // declaration.
  std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, json);
  // No file with the .tmp suffix may stay beside the report after a successful write.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  std::filesystem::remove(path);
  EXPECT_FALSE(r.Write("/no/such/folder/report.json", error));
}

}  // namespace
}  // namespace kestrabo::test

namespace kestrabo {
namespace {

TEST(RunReportTest, AGameRunListsItsLevelsShotsAndFramePercentiles) {
  RunReport r;
  // Turns on the game section of the JSON. The last check of this test relies on a default report
  // leaving it out.
  r.hasGame = true;
  r.game.kinds = {"Normal", "TimeTrial", "BirdSeason"};
  r.game.gameLevels = {3, 4, 5};
  r.game.results = {"finished", "finished", "failed"};
  r.game.finished = 2;
  r.game.failed = 1;
  r.game.gameLevel = 5;
  r.game.money = 1234;
  r.game.savedMoney = 1000;  // and no level: the store lost its record
  r.game.saveFailures = 2;
  // Given with Normal first but expected with MachineGunMain first: the guns come out in key
  // order, so equal runs give equal text. The coin sources below behave the same way.
  r.game.shots = {{"Normal", 14}, {"MachineGunMain", 3}};
  r.game.releases = {{"Normal", 14}, {"MachineGunMain", 9}};
  r.game.stateHash = "00ff00ff00ff00ff";
  r.game.voxelsKnocked = 4321;
  RunReport::Game::LevelRecord normal;
  normal.kind = "Normal";
  normal.result = "finished";
  normal.gameLevel = 3;
  normal.model = "cat";
  normal.shots = 7;
  normal.releases = 8;
  normal.seconds = 12.5;
  normal.endSeconds = 30.25;
  normal.coinsBySource = {{"level_win", 900}, {"bonus", 40}};
  normal.coinsSpent = 300;
  // Purchases keep the order they were made in, and one that cost 0 coins is still listed.
  normal.purchases = {{"Power", 300, 28.5}, {"skin_select", 0, 29.0}};
  // Copied before any gun is set, so the two records cover both forms: null for the first and a
  // quoted name for the second.
  RunReport::Game::LevelRecord special = normal;
  special.kind = "TimeTrial";
  special.gun = "MachineGunMain";
  // An emptied list must still appear, as [].
  special.purchases.clear();
  r.game.levelRecords = {normal, special};
  // 1..100 ms: nearest rank gives 50 and 99.
  std::vector<double> ms;
  // Added from slowest to fastest, so the percentiles come out right only if SetFrameTimes orders
  // the samples itself. With 100 samples the ranks are 50 and 99, which hold 50 ms and 99 ms.
  for (int i = 100; i >= 1; --i) ms.push_back(i);
  r.SetFrameTimes(ms);
  EXPECT_EQ(r.frameMsP50, 50.0);
  EXPECT_EQ(r.frameMsP99, 99.0);
  EXPECT_EQ(r.frameMsMax, 100.0);
  // A second call replaces the earlier figures. With one sample, both percentiles and the maximum
  // are that sample.
  r.SetFrameTimes({7.0});
  // Printed with one decimal. 87.25 is exact in binary and lies halfway, so it rounds to the even
  // digit and the fragment below expects 87.2.
  r.peakRssMb = 87.25;
  r.rssMbByLevel = {80.0, 86.5};
  EXPECT_EQ(r.frameMsP50, 7.0);
  EXPECT_EQ(r.frameMsP99, 7.0);

  const std::string json = r.ToJson();
  // Fragments include the comma or bracket that follows, so 3 cannot pass for 30. The level count
  // is 3 although there are two level records, so it does not come from the records.
  for (const char* part :
       {"\"levels\": 3,",
        "\"kinds\": [\"Normal\", \"TimeTrial\", \"BirdSeason\"],",
        "\"game_levels\": [3, 4, 5],",
        "\"results\": [\"finished\", \"finished\", \"failed\"],",
        "\"finished\": 2,",
        "\"failed\": 1,",
        "\"game_level\": 5,",
        "\"money\": 1234,",
        "\"saved_game_level\": null,",
        "\"saved_money\": 1000,",
        "\"save_failures\": 2,",
        "\"shots\": {\"MachineGunMain\": 3, \"Normal\": 14},",
        "\"releases\": {\"MachineGunMain\": 9, \"Normal\": 14},",
        "\"voxels_knocked\": 4321,",
        "\"state_hash\": \"00ff00ff00ff00ff\",",
        "\"level_records\": [\n    {\"kind\": \"Normal\", \"gun\": null, \"result\": \"finished\", "
        "\"game_level\": 3, \"model\": \"cat\", \"shots\": 7, \"releases\": 8, \"seconds\": 12.500, "
        "\"end_s\": 30.250, \"coins_by_source\": {\"bonus\": 40, \"level_win\": 900}, \"coins_spent\": 300, "
        "\"purchases\": [{\"kind\": \"Power\", \"coins\": 300, \"at_s\": 28.500}, {\"kind\": "
        "\"skin_select\", \"coins\": 0, \"at_s\": 29.000}]},\n",
        "{\"kind\": \"TimeTrial\", \"gun\": \"MachineGunMain\",",
        "\"purchases\": []}\n  ],\n",
        "\"exit_code\": 0,",
        "\"draw_calls\": 0,",
        "\"frame_ms\": {\"p50\": 7.000, \"p99\": 7.000, \"max\": 7.000},",
        "\"wall_s\": 0.000,",
        "\"peak_rss_mb\": 87.2,",
        "\"rss_mb_by_level\": [80.0, 86.5]\n}"})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  // One naming style: every field of the report is snake_case (the keys
  // inside the shot maps are the guns' own names).
  for (size_t at = json.find("\n  \""); at != std::string::npos; at = json.find("\n  \"", at + 1)) {
    // The pattern is four characters long: newline, two spaces, quote. So the key starts at offset
    // 4. Deeper lines are indented further and do not match, which limits the check to top-level
    // fields.
    const size_t begin = at + 4, end = json.find('"', begin);
    const std::string key = json.substr(begin, end - begin);
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    })) << key;
  }
  // A long run keeps its frame times in fixed memory, with the same percentiles.
  FrameTimeHistogram h;
  // With no samples a percentile is 0 instead of reading past an empty range.
  EXPECT_EQ(h.Percentile(0.5), 0.0);
  for (int i = 100; i >= 1; --i) h.Add(i);
  h.Add(0.0123);
  h.Add(250.5);  // slower than the counted range: kept as it is
  RunReport fromHistogram;
  fromHistogram.SetFrameTimes(h);
  // There are now 102 samples, with 0.0123 before 1 and 250.5 after 100. Rank 51 holds 50 ms, and
  // 0.99 x 102 = 100.98 rounds up to rank 101, which holds 100 ms.
  EXPECT_EQ(fromHistogram.frameMsP50, 50.0);
  EXPECT_EQ(fromHistogram.frameMsP99, 100.0);
  EXPECT_EQ(fromHistogram.frameMsMax, 250.5);
  // Fraction 0 gives the smallest sample, here 0.0123 ms stored as 12 microseconds.
  EXPECT_EQ(h.Percentile(0.0), 0.012);  // to the microsecond
  EXPECT_EQ(h.Percentile(1.0), 250.5);
  // A viewer run has no game section.
  EXPECT_EQ(RunReport{}.ToJson().find("\"levels\""), std::string::npos);
}

}  // namespace
}  // namespace kestrabo
