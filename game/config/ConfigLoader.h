#pragma once
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigError.h"
#include "game/config/ConfigResult.h"
#include "game/config/GameConfig.h"

namespace kestrabo {

// The exit code of the game when its data files are bad.
inline constexpr int ConfigExitCode = 3;

// Reads the scene data file (TOML) into a GameConfig and checks every value
// once, here: a syntax error, a value of the wrong type, a missing or
// unknown key, a list too short or a value out of range refuses the whole
// file with the file, line and field named. Nothing falls back to a
// default in silence, so a misspelt key cannot hide.
class ConfigLoader {
 public:
  // Deeper nesting of arrays, inline tables or dotted keys is refused
  // before the text reaches the TOML parser, whose recursion a hostile
  // file could otherwise drive through the stack.
  static constexpr int MaxNesting = 32;
  // Larger files are refused unread; the shipped one is a few kilobytes.
  static constexpr std::size_t MaxFileSize = 4u << 20;

  static ConfigResult Load(const std::filesystem::path& path);
  // `displayName` stands for the file in error messages.
  static ConfigResult LoadFromString(std::string_view text, std::string_view displayName);

  // Where the game looks for kestrabo.toml, in order: assets/config/ beside
  // the executable (the build tree and a portable install), the installed
  // share/kestrabo/config/ next to the executable's folder, and last the
  // source tree the game was built from.
  static std::vector<std::filesystem::path> DefaultSearchPaths();
  // The first of those that exists.
  static std::optional<std::filesystem::path> DefaultPath();

  // The settings as a scene data file that loads back to the same values.
  static std::string ToToml(const GameConfig& config);
  // Applies the file's checks to settings made in code; nothing when they pass.
  static std::optional<ConfigError> Check(const GameConfig& config);
};

// Writes the error as one line to `out` and returns ConfigExitCode, for
// `return ReportConfigError(result.error());` in main.
int ReportConfigError(const ConfigError& error, std::FILE* out = stderr);

}  // namespace kestrabo
