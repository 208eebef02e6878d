#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace kestrabo {

struct ReplayParseResult;

// A recorded run: what it needs to be repeated exactly. The header holds
// the game version, digests of the scene data and of the player's own
// models, the options that steer the game (seed, advertising mode, start
// level and screen, development mode), the interface's screen, the UTC
// clock at the start and every preference key the store held (the
// settings and the progress record); then come the outside events with
// the frame that applied them, and the frame the run ended after.
//
// The file is text, one item a line, fields split by single spaces:
//   kestrabo-replay 1
//   version 1.0.0
//   scene_digest <16 hex digits>
//   user_models_digest <16 hex digits>
//   seed <n>            ads <mode>           start_level <n, -1 none>
//   start_screen <0..2> dev <0|1>            screen <w> <h> <dpi>
//   start_money <n, -1 none>                 gives_up <0|1>   (optional)
//   utc_start_us <microseconds since 1970-01-01 UTC>
//   pref int|float|string <key> <value>
//   events
//   <frame> key <code> <1 down|0 up>
//   <frame> pointer <id> down|move|up|cancel <x> <y>
//   <frame> release
//   <frame> pause <1|0>
//   <frame> screen <w> <h> <dpi>
//   end <frames>
// Keys and strings are percent-encoded (every byte outside '!'..'~', and
// '%'); floats are written as the 8 hexadecimal digits of their bits, so a
// position reads back to the very same number.
struct ReplayFile {
  static constexpr int kFormat = 1;
  static constexpr size_t kMaxBytes = size_t{256} << 20;

  struct Pref {
    enum class Kind { Int, Float, String };
    Kind kind = Kind::String;
    std::string key;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool operator==(const Pref&) const = default;
  };

  std::string version;
  uint64_t sceneDigest = 0;
  uint64_t userModelsDigest = 0;
  uint32_t seed = 0;
  std::string ads = "simulated";
  int startLevel = -1;
  int startScreen = 1;
  bool dev = false;
  int64_t startMoney = -1;
  // The run gave up the levels it found stuck (a bot's run): its replay
  // watches for them the same way and gives up at the same frames.
  bool givesUp = false;
  int screenWidth = 540;
  int screenHeight = 960;
  float screenDpi = 96.0f;
  int64_t utcStartMicroseconds = 0;
  std::vector<Pref> prefs;
  std::vector<engine::InputEvent> events;
  // The frames the run lasted; none when the file ends early (the game
  // stopped before it could finish the file).
  std::optional<int64_t> endFrame;

  // The header, through the "events" line.
  std::string HeaderText() const;
  static std::string EventLine(const engine::InputEvent& e);
  static std::string EndLine(int64_t frames);
  std::string ToText() const;

  static ReplayParseResult Parse(std::string_view text);
  static ReplayParseResult Load(const std::string& path);

  bool operator==(const ReplayFile&) const = default;
};

struct ReplayParseResult {
  std::optional<ReplayFile> file;
  std::string error;  // with the line number, when it does not read
};

}  // namespace kestrabo
