/*
 * Turns a recording into lines of text and back. ToText joins the header, one line per event and,
 * when the end frame is known, an end line. Parse walks the same lines through three stages,
 * header, events and ended, with Fields splitting and checking each line, and stops at the first
 * fault with its line number. Load reads a file up to the size limit and hands it to Parse. The
 * writers and Parse must change together, since fields are known by their position.
 */
#include "game/replay/ReplayFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

namespace kestrabo {

namespace {

constexpr const char* kMagic = "kestrabo-replay";
constexpr int kMaxPointerId = 1023;
constexpr int kMaxScreenSide = 16384;

// A float travels as the eight hex digits of its bits, so it comes back exactly: 1.0 is 3f800000.
std::string Bits(float v) {
  uint32_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return fmt::format("{:08x}", u);
}

// Escapes spaces, percent signs and whatever is not printable ASCII as %XX, so a value cannot
// split its line: "a b%" becomes "a%20b%25".
std::string Encode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Unsigned, so a byte above 127 is written as two hex digits and not as a negative number.
  for (unsigned char c : s) {
    if (c > ' ' && c <= '~' && c != '%')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

const char* ActionName(engine::PointerAction a) {
  switch (a) {
    case engine::PointerAction::Down:
      return "down";
    case engine::PointerAction::Move:
      return "move";
    case engine::PointerAction::Up:
      return "up";
    case engine::PointerAction::Cancel:
      return "cancel";
  }
  return "move";
}

// Reads one line's fields; every failure names what was wrong.
class Fields {
 public:
  // Splits at each single space. An empty line still gives one empty field, so fields[0] exists,
  // and a trailing space gives an empty last field, which is how an empty string pref is read. The
  // fields are views, so the line's text must outlive them.
  explicit Fields(std::string_view line) {
    size_t start = 0;
    while (true) {
      const size_t space = line.find(' ', start);
      items_.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
  }
  size_t size() const { return items_.size(); }
  // No bounds check: callers test size() before going past the first field.
  std::string_view operator[](size_t i) const { return items_[i]; }

  template <class Int>
  bool ReadInt(size_t i, Int& out, Int lo, Int hi) const {
    const std::string_view s = items_[i];
    Int v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole field and lie in range: "12x", an empty field and an overflow
    // are refused, and out keeps its value.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty() || v < lo || v > hi) return false;
    out = v;
    return true;
  }
  bool ReadHex(size_t i, uint64_t& out, size_t digits) const {
    const std::string_view s = items_[i];
    // An exact digit count, 8 for a float and 16 for a digest, which also rules out overflow.
    if (s.size() != digits) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
  // A finite float from its bits.
  bool ReadFloat(size_t i, float& out) const {
    uint64_t bits = 0;
    if (!ReadHex(i, bits, 8)) return false;
    const auto u = static_cast<uint32_t>(bits);
    float v = 0.0f;
    std::memcpy(&v, &u, sizeof v);
    // Not-a-number and the infinities are well-formed bits but refused here.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
  }
  bool ReadText(size_t i, std::string& out) const {
    const std::string_view s = items_[i];
    out.clear();
    for (size_t k = 0; k < s.size(); ++k) {
      const unsigned char c = static_cast<unsigned char>(s[k]);
      if (c == '%') {
        uint8_t byte = 0;
        // Two characters must follow: "%41" at the end of the field passes, "%4" does not.
        if (k + 2 >= s.size()) return false;
        auto r = std::from_chars(s.data() + k + 1, s.data() + k + 3, byte, 16);
        // Catches "%4g", where the conversion stops after one digit.
        if (r.ec != std::errc() || r.ptr != s.data() + k + 3) return false;
        out += static_cast<char>(byte);
        k += 2;
      } else if (c > ' ' && c <= '~') {
        out += static_cast<char>(c);
      } else {
        // A raw tab or non-ASCII byte is refused, since Encode would have escaped it.
        return false;
      }
    }
    return true;
  }

 private:
  std::vector<std::string_view> items_;
};

}  // namespace

std::string ReplayFile::HeaderText() const {
  std::string out = fmt::format(
      "{} {}\nversion {}\nscene_digest {:016x}\nuser_models_digest {:016x}\nseed {}\nads {}\nstart_level {}\n"
      "start_screen {}\ndev {}\nstart_money {}\ngives_up {}\nscreen {} {} {}\nutc_start_us {}\n",
      kMagic, kFormat, Encode(version), sceneDigest, userModelsDigest, seed, Encode(ads), startLevel, startScreen,
      dev ? 1 : 0, startMoney, givesUp ? 1 : 0, screenWidth, screenHeight, Bits(screenDpi), utcStartMicroseconds);
  for (const Pref& p : prefs) {
    switch (p.kind) {
      case Pref::Kind::Int:
        out += fmt::format("pref int {} {}\n", Encode(p.key), p.intValue);
        break;
      case Pref::Kind::Float:
        out += fmt::format("pref float {} {}\n", Encode(p.key), Bits(p.floatValue));
        break;
      case Pref::Kind::String:
        out += fmt::format("pref string {} {}\n", Encode(p.key), Encode(p.stringValue));
        break;
    }
  }
  return out + "events\n";
}

// The frame comes first and the kind second, which Parse relies on; flags are written 1 or 0 and
// coordinates as bits.
std::string ReplayFile::EventLine(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  switch (e.kind) {
    case Kind::Key:
      return fmt::format("{} key {} {}\n", e.frame, static_cast<int>(e.key), e.down ? 1 : 0);
    case Kind::Pointer:
      return fmt::format("{} pointer {} {} {} {}\n", e.frame, e.pointerId, ActionName(e.action), Bits(e.position.x),
                         Bits(e.position.y));
    case Kind::ReleaseAll:
      return fmt::format("{} release\n", e.frame);
    case Kind::Pause:
      return fmt::format("{} pause {}\n", e.frame, e.down ? 1 : 0);
    case Kind::Screen:
      return fmt::format("{} screen {} {} {}\n", e.frame, e.screenSize.x, e.screenSize.y, Bits(e.dpi));
  }
  return {};
}

std::string ReplayFile::EndLine(int64_t frames) {
  return fmt::format("end {}\n", frames);
}

std::string ReplayFile::ToText() const {
  std::string out = HeaderText();
  for (const engine::InputEvent& e : events) out += EventLine(e);
  if (endFrame) out += EndLine(*endFrame);
  return out;
}

// Builds into f and moves it to the result only at the end, so a failed parse gives an error and
// no half-read file.
ReplayParseResult ReplayFile::Parse(std::string_view text) {
  ReplayParseResult result;
  ReplayFile f;
  size_t lineNumber = 0;
  auto fail = [&](const std::string& why) {
    result.error = lineNumber ? fmt::format("line {}: {}", lineNumber, why) : why;
    return result;
  };
  if (text.size() > kMaxBytes) return fail("larger than any recording");

  // Header fields, each once and all of them, before "events".
  enum Stage { kHeader, kEvents, kEnded } stage = kHeader;
  // The transparent comparison lets a string_view be looked up without making a string.
  std::map<std::string, bool, std::less<>> seen;
  const char* const required[] = {"version", "scene_digest", "user_models_digest", "seed",
                                  "ads",     "start_level",  "start_screen",       "dev",
                                  "screen",  "utc_start_us"};
  int64_t lastFrame = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Accepts files whose line ends became CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const Fields fields(line);
    const std::string_view name = fields[0];
    if (lineNumber == 1) {
      int format = 0;
      if (name != kMagic || fields.size() != 2) return fail("not a Kestrabo replay");
      if (!fields.ReadInt(1, format, 1, 1 << 30)) return fail("not a Kestrabo replay");
      // Another format gets its own message, so the range above is wide enough to read other
      // numbers.
      if (format != kFormat) return fail(fmt::format("replay format {} (this game reads format {})", format, kFormat));
      continue;
    }
    if (line.empty()) return fail("an empty line");
    if (stage == kEnded) return fail("text after the end line");

    if (stage == kHeader) {
      if (name == "events") {
        if (fields.size() != 1) return fail("\"events\" takes nothing more");
        // Checked before events are read, so a missing line is an error and not a silent default.
        for (const char* r : required)
          if (!seen.count(r)) return fail(fmt::format("the header has no {} line", r));
        stage = kEvents;
        continue;
      }
      if (name == "pref") {
        Pref p;
        // The fields are pref, kind, key and value: "pref int coins 5" has its key in field 2 and
        // its value in field 3.
        if (fields.size() != 4 || !fields.ReadText(2, p.key) || p.key.empty()) return fail("a bad pref line");
        if (fields[1] == "int") {
          p.kind = Pref::Kind::Int;
          if (!fields.ReadInt(3, p.intValue, INT32_MIN, INT32_MAX)) return fail("a bad int pref");
        } else if (fields[1] == "float") {
          p.kind = Pref::Kind::Float;
          if (!fields.ReadFloat(3, p.floatValue)) return fail("a bad float pref");
        } else if (fields[1] == "string") {
          p.kind = Pref::Kind::String;
          if (!fields.ReadText(3, p.stringValue)) return fail("a bad string pref");
        } else {
          return fail("a pref of an unknown kind");
        }
        // Keys must differ across kinds too: an int and a float under one key are refused.
        for (const Pref& other : f.prefs)
          if (other.key == p.key) return fail("the pref \"" + p.key + "\" twice");
        f.prefs.push_back(std::move(p));
        continue;
      }
      // Lines that recordings of earlier builds do not have.
      const char* const optional[] = {"start_money", "gives_up"};
      // Unknown names stop here, so the chain below has no final else. A name added to a list
      // above needs a branch below too, or its line would be accepted and its value dropped.
      if (std::find(std::begin(required), std::end(required), name) == std::end(required) &&
          std::find(std::begin(optional), std::end(optional), name) == std::end(optional))
        return fail(fmt::format("an unknown header line \"{}\"", name));
      if (seen.count(name)) return fail(fmt::format("the {} line twice", name));
      seen.emplace(std::string(name), true);
      bool ok = true;
      if (name == "version") {
        ok = fields.size() == 2 && fields.ReadText(1, f.version) && !f.version.empty();
      } else if (name == "scene_digest") {
        ok = fields.size() == 2 && fields.ReadHex(1, f.sceneDigest, 16);
      } else if (name == "user_models_digest") {
        ok = fields.size() == 2 && fields.ReadHex(1, f.userModelsDigest, 16);
      } else if (name == "seed") {
        ok = fields.size() == 2 && fields.ReadInt(1, f.seed, uint32_t{0}, UINT32_MAX);
      } else if (name == "ads") {
        ok = fields.size() == 2 && (fields[1] == "simulated" || fields[1] == "instant" || fields[1] == "off");
        if (ok) f.ads = std::string(fields[1]);
      } else if (name == "start_level") {
        ok = fields.size() == 2 && fields.ReadInt(1, f.startLevel, -1, 1000000);
      } else if (name == "start_money") {
        ok = fields.size() == 2 && fields.ReadInt(1, f.startMoney, int64_t{-1}, int64_t{1000000000});
      } else if (name == "gives_up") {
        int givesUp = 0;
        ok = fields.size() == 2 && fields.ReadInt(1, givesUp, 0, 1);
        f.givesUp = givesUp == 1;
      } else if (name == "start_screen") {
        ok = fields.size() == 2 && fields.ReadInt(1, f.startScreen, 0, 2);
      } else if (name == "dev") {
        int dev = 0;
        ok = fields.size() == 2 && fields.ReadInt(1, dev, 0, 1);
        f.dev = dev == 1;
      } else if (name == "screen") {
        ok = fields.size() == 4 && fields.ReadInt(1, f.screenWidth, 1, kMaxScreenSide) &&
             fields.ReadInt(2, f.screenHeight, 1, kMaxScreenSide) && fields.ReadFloat(3, f.screenDpi) &&
             f.screenDpi > 0.0f;
      } else if (name == "utc_start_us") {
        ok = fields.size() == 2 && fields.ReadInt(1, f.utcStartMicroseconds, INT64_MIN, INT64_MAX);
      }
      if (!ok) return fail(fmt::format("a bad {} line", name));
      continue;
    }

    // Events and the end.
    if (name == "end") {
      int64_t frames = 0;
      // The end may share the last event's frame but not precede it: after an event at 120, "end
      // 120" passes and "end 119" does not.
      if (fields.size() != 2 || !fields.ReadInt(1, frames, lastFrame, INT64_MAX)) return fail("a bad end line");
      f.endFrame = frames;
      stage = kEnded;
      continue;
    }
    engine::InputEvent e;
    if (fields.size() < 2 || !fields.ReadInt(0, e.frame, int64_t{0}, INT64_MAX)) return fail("a bad event line");
    // Equal frames are fine; such events keep the order of their lines.
    if (e.frame < lastFrame) return fail("events out of frame order");
    lastFrame = e.frame;
    const std::string_view kind = fields[1];
    bool ok = true;
    using Kind = engine::InputEvent::Kind;
    if (kind == "key") {
      e.kind = Kind::Key;
      int code = 0, down = 0;
      // The size test comes first and stops the chain, so no field past the end is read. Codes run
      // from 1 to Count - 1.
      ok = fields.size() == 4 && fields.ReadInt(2, code, 1, static_cast<int>(engine::KeyCode::Count) - 1) &&
           fields.ReadInt(3, down, 0, 1);
      e.key = static_cast<engine::KeyCode>(code);
      e.down = down == 1;
    } else if (kind == "pointer") {
      e.kind = Kind::Pointer;
      ok = fields.size() == 6 && fields.ReadInt(2, e.pointerId, 0, kMaxPointerId) &&
           fields.ReadFloat(4, e.position.x) && fields.ReadFloat(5, e.position.y);
      // Read only once the count and numbers have passed; otherwise the empty action falls through
      // to the last else.
      const std::string_view action = ok ? fields[3] : std::string_view();
      if (action == "down")
        e.action = engine::PointerAction::Down;
      else if (action == "move")
        e.action = engine::PointerAction::Move;
      else if (action == "up")
        e.action = engine::PointerAction::Up;
      else if (action == "cancel")
        e.action = engine::PointerAction::Cancel;
      else
        ok = false;
    } else if (kind == "release") {
      e.kind = Kind::ReleaseAll;
      ok = fields.size() == 2;
    } else if (kind == "pause") {
      e.kind = Kind::Pause;
      int paused = 0;
      ok = fields.size() == 3 && fields.ReadInt(2, paused, 0, 1);
      e.down = paused == 1;
    } else if (kind == "screen") {
      e.kind = Kind::Screen;
      ok = fields.size() == 5 && fields.ReadInt(2, e.screenSize.x, 1, kMaxScreenSide) &&
           fields.ReadInt(3, e.screenSize.y, 1, kMaxScreenSide) && fields.ReadFloat(4, e.dpi) && e.dpi > 0.0f;
    } else {
      ok = false;
    }
    // One exit for the kinds above; e may be half filled by then, but it is dropped.
    if (!ok) return fail(fmt::format("a bad {} event", kind));
    f.events.push_back(e);
  }
  lineNumber = 0;
  // Ending among the events is accepted: endFrame stays unset, so a recording without an end line
  // still loads.
  if (stage == kHeader) return fail("the file ends inside its header");
  result.file = std::move(f);
  return result;
}

ReplayParseResult ReplayFile::Load(const std::string& path) {
  ReplayParseResult result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "cannot be read";
    return result;
  }
  std::string text;
  char buffer[1 << 16];
  // A short last read sets the fail state yet still delivers bytes, which gcount reports: 70000
  // bytes arrive as 65536 and then 4464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // Checked for each block, so an oversized file is given up early instead of being read whole.
    if (text.size() > kMaxBytes) {
      result.error = "larger than any recording";
      return result;
    }
  }
  // Reaching the end also stops the loop; bad() tells a real read error from that.
  if (in.bad()) {
    result.error = "cannot be read";
    return result;
  }
  return Parse(text);
}

}  // namespace kestrabo
