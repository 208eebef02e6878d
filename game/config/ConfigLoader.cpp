/*
 * Turns TOML text into game settings and back, reporting a refusal as a ConfigError value. Load
 * reads a file and passes its text to LoadFromString, which checks size and nesting, parses, and
 * lets DescribeGameConfig fill the settings through a reader. ToToml runs that same description
 * with a writer, so both directions share one schema, and Check joins the two.
 */
#include "game/config/ConfigLoader.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "game/config/detail/ConfigFailure.h"
#include "game/config/detail/ExecutableDirectory.h"
#include "game/config/detail/NestingGuard.h"
#include "game/config/detail/Schema.h"
#include "game/config/detail/TextRules.h"
#include "game/config/detail/TomlFieldReader.h"
#include "game/config/detail/TomlFieldWriter.h"

namespace kestrabo {

namespace {

// Line and column stay 0, so ToString prints the file and message alone.
ConfigError Unplaced(std::string file, std::string message) {
  ConfigError e;
  e.file = std::move(file);
  e.message = std::move(message);
  return e;
}

}  // namespace

ConfigResult ConfigLoader::Load(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  // Tested first because some systems let a folder be opened as a stream and fail only on reading.
  if (std::filesystem::is_directory(path, ec)) return Unplaced(name, "is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Unplaced(name, fmt::format("cannot be read: {}", std::strerror(errno)));
  const auto size = std::filesystem::file_size(path, ec);
  // When the size cannot be found, this check is skipped and the bounded read below still holds
  // the limit.
  if (!ec && size > MaxFileSize)
    return Unplaced(name, fmt::format("is larger than {} bytes (got {})", MaxFileSize, size));
  // Read no more than the limit even if the file grows meanwhile.
  std::string text(MaxFileSize + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // The buffer has one byte more than the limit, so a file that grew still arrives too long and
  // LoadFromString refuses it. A shorter file ends in eof and fail but not bad, which is why only
  // bad is tested next.
  text.resize(std::size_t(in.gcount()));
  if (in.bad()) return Unplaced(name, "cannot be read");
  return LoadFromString(text, name);
}

ConfigResult ConfigLoader::LoadFromString(std::string_view text, std::string_view displayName) {
  const std::string file(displayName);
  if (text.size() > MaxFileSize)
    return Unplaced(file, fmt::format("is larger than {} bytes (got {})", MaxFileSize, text.size()));
  // Comes before the parser, so text nested too deeply is refused without being parsed.
  if (auto deep = detail::CheckNesting(text, file, MaxNesting)) return *deep;

  toml::table root;
  try {
    root = toml::parse(text, displayName);
  } catch (const toml::parse_error& e) {
    ConfigError error;
    error.file = file;
    error.line = int(e.source().begin.line);
    error.column = int(e.source().begin.column);
    // "Error while parsing value: ..." reads "syntax error in value: ...".
    std::string what(e.description());
    constexpr std::string_view kParserLead = "Error while parsing ";
    if (what.rfind(kParserLead, 0) == 0)
      what = "syntax error in " + what.substr(kParserLead.size());
    else
      what = "syntax error: " + what;
    error.message = detail::Printable(what);
    return error;
  }

  GameConfig config;
  try {
    detail::TomlFieldReader reader(root, "", file);
    detail::DescribeGameConfig(reader, config);
    reader.Finish();
  } catch (const detail::ConfigFailure& failure) {
    // The half-filled config is dropped here; callers get either complete settings or the error.
    return failure.error;
  }
  return config;
}

std::vector<std::filesystem::path> ConfigLoader::DefaultSearchPaths() {
  std::vector<std::filesystem::path> paths;
  if (auto exe = detail::ConfigExecutableDirectory()) {
    // The order is the priority, as DefaultPath takes the first file that exists. For a program in
    // /opt/k/bin these are /opt/k/bin/assets/config/kestrabo.toml, then
    // /opt/k/share/kestrabo/config/kestrabo.toml.
    paths.push_back(*exe / "assets" / "config" / "kestrabo.toml");
    paths.push_back(exe->parent_path() / "share" / "kestrabo" / "config" / "kestrabo.toml");
  }
#ifdef KESTRABO_SOURCE_CONFIG
  paths.emplace_back(KESTRABO_SOURCE_CONFIG);
#endif
  return paths;
}

std::optional<std::filesystem::path> ConfigLoader::DefaultPath() {
  for (const std::filesystem::path& p : DefaultSearchPaths()) {
    std::error_code ec;
    // With an error code given, a path that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::string ConfigLoader::ToToml(const GameConfig& config) {
  GameConfig copy = config;  // the schema walks mutable settings for reading and writing alike
  toml::table root;
  detail::TomlFieldWriter writer(root);
  detail::DescribeGameConfig(writer, copy);
  std::ostringstream out;
  out << toml::toml_formatter(root);
  return out.str() + "\n";
}

std::optional<ConfigError> ConfigLoader::Check(const GameConfig& config) {
  // Going through text puts settings made in code under the same rules as a file; a line number in
  // the error refers to that generated text.
  ConfigResult result = LoadFromString(ToToml(config), "<settings>");
  if (result) return std::nullopt;
  return result.error();
}

int ReportConfigError(const ConfigError& error, std::FILE* out) {
  // Only prints and returns the exit code; ending the program is left to the caller.
  std::fprintf(out, "kestrabo: bad scene data: %s\n", error.ToString().c_str());
  return ConfigExitCode;
}

}  // namespace kestrabo
