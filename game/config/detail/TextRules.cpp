/*
 * Checks texts against the limits of their kind and turns arbitrary text into a form that can be
 * shown in a message. A check answers with the wording of the fault, or with nothing when the text
 * is acceptable. Quoting runs in layers: the text is cut on a character boundary, its unprintable
 * bytes are escaped, and the quotes go round the result. The functions share no state.
 */
#include "game/config/detail/TextRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kestrabo::detail {

namespace {

// Counted in code points; the limits below are compared with text.size(), which is bytes.
constexpr std::size_t kMaxPhraseCharacters = 200;
constexpr std::size_t kMaxIdentifier = 64;
constexpr std::size_t kMaxUrl = 2048;
constexpr std::size_t kApiKeyLength = 20;

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::size_t CodePoints(std::string_view s) {
  // TOML text is valid UTF-8 by the time it gets here: count lead bytes.
  return std::size_t(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr clamps to the text's end, so a text shorter than the prefix compares unequal instead of
  // throwing.
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<std::string> CheckText(std::string_view text, TextKind kind) {
  switch (kind) {
    case TextKind::Phrase: {
      if (text.empty()) return "must not be empty";
      if (CodePoints(text) > kMaxPhraseCharacters)
        return fmt::format("is longer than {} characters", kMaxPhraseCharacters);
      for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters, so that every non-ASCII phrase would be refused.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n') || u == 0x7F) return "must not hold control characters";
      }
      return std::nullopt;
    }
    case TextKind::Identifier: {
      // all_of holds for an empty range, so emptiness needs its own test.
      const bool ok = !text.empty() && text.size() <= kMaxIdentifier &&
                      std::all_of(text.begin(), text.end(),
                                  [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-'; });
      if (!ok)
        return fmt::format("must be 1 to {} letters, digits, dots, dashes or underscores (got {})", kMaxIdentifier,
                           Quote(text));
      return std::nullopt;
    }
    case TextKind::Url: {
      // Stays empty when neither scheme matches, so the host test below also refuses a missing
      // scheme.
      std::string_view rest;
      if (StartsWith(text, "https://"))
        rest = text.substr(8);
      else if (StartsWith(text, "http://"))
        rest = text.substr(7);
      const bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
      const bool hasHost = !rest.empty() && rest.front() != '/';
      if (!hasHost || !printable || text.size() > kMaxUrl)
        return fmt::format("must be an http:// or https:// address without spaces (got {})", Quote(text));
      return std::nullopt;
    }
    case TextKind::ApiKey: {
      // The key itself is never repeated: messages reach logs and screens.
      const bool ok = text.size() == kApiKeyLength && std::all_of(text.begin(), text.end(), [](char c) {
                        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                      });
      if (!ok) return fmt::format("must be {} upper-case letters and digits", kApiKeyLength);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u < 0x80) {
      if (text[i] == '\n')
        out += "\\n";
      else if (text[i] == '\t')
        out += "\\t";
      else if (u < 0x20 || u == 0x7F)
        out += fmt::format("\\x{:02x}", u);
      else
        out += text[i];
      ++i;
      continue;
    }
    // A whole, shortest UTF-8 sequence passes, unless it encodes one of the
    // C1 controls (U+0080..U+009F) some terminals obey; any other byte is
    // escaped on its own.
    const std::size_t length = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 0;
    // Gathers the payload bits: E2 82 AC starts as 2, becomes 130, then 8364, which is U+20AC.
    uint32_t code = length == 4 ? (u & 0x07u) : length == 3 ? (u & 0x0Fu) : (u & 0x1Fu);
    // The length test comes before the loop, which would otherwise read past the end of a
    // truncated sequence.
    bool whole = length > 0 && u < 0xF5 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      whole = (c & 0xC0) == 0x80;
      code = (code << 6) | (c & 0x3Fu);
    }
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
    // therefore escaped.
    const uint32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
    whole = whole && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
            !(code >= 0x80 && code <= 0x9F);
    if (whole) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      // Only one byte is consumed, so the next is judged afresh: C2 9B comes out as \xc2\x9b.
      out += fmt::format("\\x{:02x}", u);
      ++i;
    }
  }
  return out;
}

std::string Clip(std::string_view text, std::size_t limit) {
  // Cut on a character boundary.
  std::size_t end = 0, characters = 0;
  while (end < text.size() && characters < limit) {
    // Taking one byte unconditionally guarantees progress even if the text starts with a stray
    // continuation byte.
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++characters;
  }
  // The limit applies before escaping, so the result can be longer: a line feed counts as one
  // character but prints as two.
  std::string out = Printable(text.substr(0, end));
  if (end < text.size()) out += "...";
  return out;
}

std::string Quote(std::string_view text, std::size_t limit) {
  return fmt::format("\"{}\"", Clip(text, limit));
}

// Levenshtein distance with a single row: after pass i, row[j] is the cost of turning the first i
// bytes of a into the first j bytes of b. Swapped neighbours cost 2, as in "lihgt" and "light".
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous pass's row[j - 1], which has been overwritten by the time row[j] needs
    // it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      const std::size_t cost = (a[i - 1] == b[j - 1]) ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace kestrabo::detail
