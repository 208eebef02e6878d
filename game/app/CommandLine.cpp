/*
 * Turns the argument list into AppOptions in two stages. CLI11 first parses and checks single
 * values, writing them straight into the caller's options, and refuses pairs declared as excluding
 * each other. Hand-written checks then refuse combinations that make no sense together, such as a
 * headless run with nothing to end it. Defaults that depend on other options are filled in last.
 * Nothing is printed here: the result says whether to run or to exit, with which code and what
 * text.
 */
#include "game/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace kestrabo {

// Splits at the first x or X and reads both sides as whole numbers. The outputs are written after
// the last check has passed, so a refused text leaves the caller's width and height as they were.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  // An x at either end leaves one side empty, as in "x960" or "540x".
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  int w = 0, h = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto a = std::from_chars(begin, begin + x, w);
  auto b = std::from_chars(begin + x + 1, end, h);
  // Both numbers must use up their side to the last character: "540x960px" fails because the
  // second one stops at the p, and "540x960x2" because it stops at the second x. A number too
  // large for an int fails through ec.
  if (a.ec != std::errc() || a.ptr != begin + x || b.ec != std::errc() || b.ptr != end) return false;
  if (w < 160 || h < 160 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

// The options must come in with their defaults, since an option that is not given leaves its field
// alone. After an Exit result they may be half filled, so look at the action first.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& o) {
  CLI::App app{"Kestrabo: knock voxel animals apart with a slingshot.", "kestrabo"};
  std::string window;
  CLI::Option* bot = nullptr;
  app.set_version_flag("--version", std::string("kestrabo ") + KESTRABO_VERSION, "Print the version and exit");
  app.add_flag("--headless", o.headless, "Run without a window or sound (needs --frames, --autoplay or --replay)");
  app.add_option("--window", window, "Window size in pixels, WxH (default 540x960)");
  app.add_flag("--fullscreen", o.fullScreen, "Start in full screen (F11 toggles)");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE and exit");
  // The range starts at 1, so the default -1 cannot be typed and a negative value below means that
  // the option was not given. The ranges of the other options with a -1 default keep it out in the
  // same way.
  app.add_option("--frames", o.frames, "Run N frames, then exit (default with --screenshot: 60)")
      ->check(CLI::Range(int64_t{1}, int64_t{100000000}));
  app.add_flag("--mute", o.mute, "No sound");
  app.add_flag("--dev", o.dev, "Development mode");
  app.add_option("--seed", o.seed, "Seed of the random numbers (default 0)");
  app.add_option("--data-dir", o.dataDir, "Folder of the saved progress (default: the user's data folder)");
  app.add_option("--config", o.configFile, "Scene data file (default: the installed assets/config/kestrabo.toml)")
      ->check(CLI::ExistingFile);
  app.add_option("--report", o.reportFile, "Write a JSON summary of the run to FILE");
  app.add_option("--layout-file", o.layoutFile,
                 "Keep where the handle, the demonstration's button and the model stand on the screen in FILE "
                 "(JSON, replaced whole as it changes), for a program that drives the window");
  app.add_option("--view-model", o.viewModel, "Show model N of the database on its ground (swipe turns it)")
      ->check(CLI::Range(0, 100000));
  app.add_flag("--autoplay", o.autoplay, "Let the bot play through the real input path");
  // Kept because o.bot has a default: its value cannot tell whether --bot was given, but the
  // option's count can.
  bot =
      app.add_option("--bot", o.bot,
                     "With --autoplay: how the bot plays, exact (sure-handed, the default) or person (with a person's "
                     "errors and habits)")
          ->check(CLI::IsMember({"exact", "person"}));
  app.add_flag("--check-invariants", o.checkInvariants,
               "Check the game's own rules as it runs (colliders, blasts, coins, the store) and list what breaks "
               "them in the report");
  app.add_option("--levels", o.levels, "With --autoplay: levels to play, then exit")->check(CLI::Range(1, 1000000));
  app.add_option("--start-level", o.startLevel,
                 "Development: start at game level N with the first-start coins and guns (progress kept in "
                 "memory unless --data-dir is given, whose stored progress it replaces)")
      ->check(CLI::Range(0, 1000000));
  auto* startMoney =
      app.add_option("--start-money", o.startMoney,
                     "Development: start with N coins from the first-start record (progress kept in memory unless "
                     "--data-dir is given, whose stored progress it replaces)")
          ->check(CLI::Range(int64_t{0}, int64_t{1000000000}));
  // The leading ! makes this a negative flag: giving --no-vsync stores false in o.vsync.
  app.add_flag("!--no-vsync", o.vsync, "Draw as fast as possible");
  app.add_flag("--print-save", o.printSave,
               "Print the stored progress record as JSON and exit (1: nothing stored yet, 3: it does not read)");
  app.add_option("--aim", o.aim,
                 "Development: shoot at a model (with --view-model N, that one) aiming with the slingshot, the timing "
                 "cross, or a scripted finger (demo)")
      ->check(CLI::IsMember({"slingshot", "cross", "demo"}));

  app.add_option("--ads", o.ads,
                 "Advertising cards: simulated (real lengths, the default), instant (rewards at once) or off")
      ->check(CLI::IsMember({"simulated", "instant", "off"}));

  auto* record = app.add_option("--record", o.recordFile, "Write a replay of the run to FILE");
  auto* replay = app.add_option("--replay", o.replayFile,
                                "Play the run recorded in FILE (its seed, options and input), headless or in a window")
                     ->check(CLI::ExistingFile);

  std::string screen;
  app.add_option("--screen", screen, "Development: open the shop, gameplay or settings screen at start")
      ->check(CLI::IsMember({"shop", "gameplay", "settings"}));

  // A replay brings its own seed, options and input.
  for (const char* taken :
       {"--record", "--autoplay", "--levels", "--seed", "--ads", "--start-level", "--start-money", "--bot", "--screen",
        "--dev", "--window", "--fullscreen", "--frames", "--view-model", "--aim", "--print-save"})
    replay->excludes(taken);
  // Exclusions given by name are looked up among the options added so far, so both loops must stay
  // below the last option they name.
  for (const char* other : {"--view-model", "--aim", "--print-save"}) record->excludes(other);

  CommandLineResult r;
  // Help and version requests arrive as exceptions derived from ParseError. Their handlers must
  // stand before the general one, or --help would end with code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    r.action = CommandLineResult::Action::Exit;
    r.exitCode = 0;
    r.message = app.help();
    return r;
  } catch (const CLI::CallForVersion& e) {
    r.action = CommandLineResult::Action::Exit;
    r.exitCode = 0;
    r.message = e.what();
    return r;
  } catch (const CLI::ParseError& e) {
    r.action = CommandLineResult::Action::Exit;
    r.exitCode = 2;
    r.message = std::string("kestrabo: ") + e.what() + "\nRun with --help for the options.";
    return r;
  }
  auto fail = [&](const std::string& why) {
    r.action = CommandLineResult::Action::Exit;
    r.exitCode = 2;
    r.message = "kestrabo: " + why;
    return r;
  };
  if (!window.empty() && !ParseWindowSize(window, o.windowWidth, o.windowHeight))
    return fail("--window wants WxH with each side from 160 to 8192 pixels, e.g. 540x960 (got \"" + window + "\")");
  if (o.headless && !o.screenshot.empty()) return fail("--screenshot needs a window; drop --headless");
  // --print-save is let through here although it reads no frames, so that --headless --print-save
  // meets the check further down, whose message names the real conflict.
  if (o.headless && o.frames < 0 && !o.autoplay && !o.printSave && o.replayFile.empty())
    return fail("--headless needs --frames N (or --autoplay --levels N)");
  // A headless game never ends by itself.
  if (o.headless && o.autoplay && o.frames < 0 && o.levels < 0)
    return fail("--headless --autoplay needs --levels N or --frames N to know when to stop");
  if (o.levels > 0 && !o.autoplay) return fail("--levels is for --autoplay runs");
  if (bot->count() > 0 && !o.autoplay) return fail("--bot is for --autoplay runs");
  if (o.autoplay && o.viewModel >= 0) return fail("--autoplay plays the game; it cannot run with --view-model");
  if (o.autoplay && !o.aim.empty()) return fail("--autoplay plays the game; it cannot run with --aim");
  if (o.startLevel >= 0 && (o.viewModel >= 0 || !o.aim.empty() || o.printSave))
    return fail("--start-level starts the game at a level; it cannot run with --view-model, --aim or --print-save");
  if (startMoney->count() > 0 && (o.viewModel >= 0 || !o.aim.empty() || o.printSave))
    return fail("--start-money starts the game with coins; it cannot run with --view-model, --aim or --print-save");
  if (o.printSave && (o.autoplay || o.headless || !o.screenshot.empty() || o.viewModel >= 0))
    return fail("--print-save only reads the stored progress; it takes no other run options but --data-dir");
  if (!screen.empty()) {
    if (o.viewModel >= 0 || !o.aim.empty())
      return fail("--screen opens a screen of the game; it cannot run with --view-model or --aim");
    // IsMember has already limited the text to three names, so what is neither shop nor settings
    // is gameplay, 1.
    o.startScreen = screen == "shop" ? 0 : screen == "settings" ? 2 : 1;
  }
  // A screenshot run uses fixed frames of 1/60 s, so 60 of them make one second of game time. With
  // --replay this number is replaced by the length of the recorded run once its file is loaded.
  if (!o.screenshot.empty() && o.frames < 0) o.frames = 60;
  return r;
}

}  // namespace kestrabo
