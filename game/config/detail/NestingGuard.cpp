#include "game/config/detail/NestingGuard.h"

#include <fmt/format.h>

#include <vector>

namespace kestrabo::detail {

namespace {

class Scanner {
 public:
  Scanner(std::string_view text, int limit) : text_(text), limit_(limit) {}

  // The 1-based line and column where the limit is passed, if it is.
  std::optional<std::pair<int, int>> Run() {
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '\n') {
        NewLine();
        ++i_;
        if (open_.empty()) mode_ = Mode::LineStart;
        continue;
      }
      if (c == '#') {
        while (i_ < text_.size() && text_[i_] != '\n') ++i_;
        continue;
      }
      if (c == '"' || c == '\'') {
        if (mode_ == Mode::LineStart) StartKey(header_);
        SkipString();
        continue;
      }
      if (Step(c)) return std::pair{line_, int(i_ - lineStart_) + 1};
      ++i_;
    }
    return std::nullopt;
  }

 private:
  enum class Mode { LineStart, Header, Key, Value };
  struct Open {
    char bracket;
    int depth;  // the depth of what lies inside
  };

  // Handles one character outside strings and comments; true when the
  // nesting limit is passed at it.
  bool Step(char c) {
    switch (mode_) {
      case Mode::LineStart:
        if (c == ' ' || c == '\t' || c == '\r') return false;
        if (c == '[') {
          if (i_ + 1 < text_.size() && text_[i_ + 1] == '[') ++i_;
          mode_ = Mode::Header;
          header_ = 1;
          return header_ > limit_;
        }
        StartKey(header_);
        return Step(c);
      case Mode::Header:
        if (c == '.') return ++header_ > limit_;
        if (c == ']') mode_ = Mode::Value;  // the rest of the line is the parser's to judge
        return false;
      case Mode::Key:
        if (c == '.') return keyBase_ + ++keyParts_ > limit_;
        if (c == '=') {
          mode_ = Mode::Value;
          depth_ = keyBase_ + keyParts_;
        }
        return false;
      case Mode::Value:
        if (c == '[' || c == '{') {
          ++depth_;
          open_.push_back({c, depth_});
          if (c == '{') StartKey(depth_);
          return depth_ > limit_;
        }
        if ((c == ']' || c == '}') && !open_.empty()) {
          open_.pop_back();
          if (!open_.empty()) depth_ = open_.back().depth;
          return false;
        }
        if (c == ',' && !open_.empty()) {
          depth_ = open_.back().depth;
          if (open_.back().bracket == '{') StartKey(depth_);
        }
        return false;
    }
    return false;
  }

  void StartKey(int base) {
    mode_ = Mode::Key;
    keyBase_ = base;
    keyParts_ = 1;
  }

  void NewLine() {
    ++line_;
    lineStart_ = i_ + 1;
  }

  // Moves past a string starting at i_: basic or literal, one line or many.
  void SkipString() {
    const char quote = text_[i_];
    const bool multiLine = text_.substr(i_, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
    i_ += multiLine ? 3 : 1;
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '\\' && quote == '"') {
        if (i_ + 1 < text_.size() && text_[i_ + 1] == '\n') NewLine();
        i_ += 2;
        continue;
      }
      if (c == '\n') {
        if (!multiLine) return;  // unterminated: the parser reports it
        NewLine();
        ++i_;
        continue;
      }
      if (c == quote) {
        if (!multiLine) {
          ++i_;
          return;
        }
        if (text_.substr(i_, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''")) {
          i_ += 3;
          // Up to two more quotes belong to the content before the closing three.
          for (int extra = 0; extra < 2 && i_ < text_.size() && text_[i_] == quote; ++extra) ++i_;
          return;
        }
      }
      ++i_;
    }
  }

  std::string_view text_;
  int limit_;
  std::size_t i_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
  Mode mode_ = Mode::LineStart;
  int header_ = 0;   // parts of the last table header
  int keyBase_ = 0;  // depth the current key starts from
  int keyParts_ = 0;
  int depth_ = 0;  // depth of the value being read
  std::vector<Open> open_;
};

}  // namespace

std::optional<ConfigError> CheckNesting(std::string_view text, std::string_view file, int limit) {
  Scanner scanner(text, limit);
  const auto at = scanner.Run();
  if (!at) return std::nullopt;
  ConfigError e;
  e.file = std::string(file);
  e.line = at->first;
  e.column = at->second;
  e.message = fmt::format(
      "nests deeper than {} levels (lists, inline tables and the parts of dotted keys count together)", limit);
  return e;
}

}  // namespace kestrabo::detail
