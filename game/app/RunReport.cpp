#include "game/app/RunReport.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kestrabo {

std::string RunReport::Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out += static_cast<char>(c);
    }
  }
  return out;
}

std::string RunReport::ToJson() const {
  return fmt::format(
      "{{\n  \"exitCode\": {},\n  \"frames\": {},\n  \"seed\": {},\n  \"scene\": \"{}\",\n  \"renderer\": \"{}\",\n"
      "  \"drawCalls\": {},\n  \"instances\": {},\n  \"screenshot\": \"{}\"\n}}\n",
      exitCode, frames, seed, Escape(scene), Escape(renderer), drawCalls, instances, Escape(screenshot));
}

bool RunReport::Write(const std::string& path, std::string& error) const {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + path;
      return false;
    }
    out << ToJson();
    if (!out.flush()) {
      error = "cannot write " + path;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace kestrabo
