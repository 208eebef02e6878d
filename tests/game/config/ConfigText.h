#pragma once
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrabo::test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped scene data, which every bad-file case starts from.
inline const std::string& ShippedText() {
  static const std::string text = ReadFile(KESTRABO_TEST_SHIPPED_CONFIG);
  return text;
}

// Where `needle` first occurs after `anchor` (a section header, say); throws
// when the shipped file has changed so that the case no longer applies.
inline std::size_t Find(const std::string& text, std::string_view anchor, std::string_view needle) {
  const std::size_t a = text.find(anchor);
  if (a == std::string::npos) throw std::runtime_error("anchor not found: " + std::string(anchor));
  const std::size_t at = text.find(needle, a);
  if (at == std::string::npos) throw std::runtime_error("text not found: " + std::string(needle));
  return at;
}

// `text` with the first `from` after `anchor` replaced by `to`.
inline std::string Edit(std::string text, std::string_view anchor, std::string_view from, std::string_view to) {
  text.replace(Find(text, anchor, from), from.size(), to);
  return text;
}

// The 1-based line of the first `needle` after `anchor`.
inline int LineOf(const std::string& text, std::string_view anchor, std::string_view needle) {
  const std::size_t at = Find(text, anchor, needle);
  return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

}  // namespace kestrabo::test
