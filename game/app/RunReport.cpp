/*
 * Turns the figures of a run into one JSON object and writes it to disk. The caller fills the
 * public fields, with SetFrameTimes reducing raw samples or a histogram to a median, a 99th
 * percentile and a maximum, and then calls Write, which gets its text from ToJson. ToJson
 * assembles that text by hand from format strings, leaving lists, maps and nested records to small
 * helpers that return complete JSON values. Strings taken from the fields pass through Escape,
 * which relies on Utf8Length to tell good bytes from bad.
 */
#include "game/app/RunReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/RegularFile.h"

namespace kestrabo {

namespace {

// The length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes
// there are not one (a stray continuation byte, an overlong form, a
// surrogate, past U+10FFFF, or cut short).
size_t Utf8Length(const std::string& s, size_t i) {
  // Reading past the end gives 0, which is no continuation byte, so a sequence cut short by the
  // end of the string fails the range checks below without a bounds test of its own.
  const auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned c = byte(i);
  size_t n;
  unsigned low = 0x80, high = 0xbf;  // the range of the second byte
  if (c < 0x80) return 1;
  // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII; like stray
  // continuation bytes they end at the return 0.
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    // After 0xe0 a second byte under 0xa0 would spell a code point below U+0800, which fits in two
    // bytes; after 0xed one above 0x9f would land in the surrogates from U+D800.
    if (c == 0xe0) low = 0xa0;
    if (c == 0xed) high = 0x9f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    // 0xf0 needs at least 0x90 next to reach U+10000, and f4 8f bf bf is U+10FFFF, the last code
    // point.
    if (c == 0xf0) low = 0x90;
    if (c == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
  return n;
}

}  // namespace

std::string RunReport::Escape(const std::string& s) {
  // Names come from outside (a player's model file names) in whatever bytes
  // the file system holds; the report stays valid UTF-8 and valid JSON.
  std::string out;
  out.reserve(s.size() + 2);
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = Utf8Length(s, i);
    // Only one byte is skipped, so a good character right after a bad byte is kept: ff 41 becomes
    // U+FFFD followed by A.
    if (n == 0) {
      out += "\xef\xbf\xbd";  // U+FFFD, the replacement character
      ++i;
      continue;
    }
    // Longer sequences need no JSON escape and are copied whole; past this point c is a single
    // ASCII byte.
    if (n > 1) {
      out.append(s, i, n);
      i += n;
      continue;
    }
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
        // JSON forbids raw control characters in strings, so those without a short form above get
        // four hex digits: 0x1b ends in 001b.
        if (c < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

// Takes a copy, so sorting leaves the caller's samples in their order. An empty list changes
// nothing.
void RunReport::SetFrameTimes(std::vector<double> frameMs) {
  if (frameMs.empty()) return;
  std::sort(frameMs.begin(), frameMs.end());
  auto rank = [&](double p) {
    const size_t n = frameMs.size();
    // The rank k counts from 1: with 10 samples, 0.50 gives k = 5 and index 4, while 0.99 gives
    // 9.9, rounded up to 10 and index 9. The clamp needs n to be at least 1, which the early
    // return ensures.
    size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
    return frameMs[std::clamp<size_t>(k, 1, n) - 1];
  };
  frameMsP50 = rank(0.50);
  frameMsP99 = rank(0.99);
  frameMsMax = frameMs.back();
}

RunReport::FrameTimes RunReport::FrameTimes::Of(const FrameTimeHistogram& h) {
  FrameTimes t;
  t.frames = static_cast<int64_t>(h.count());
  // With nothing counted, no percentile is asked for and the result keeps its initial values.
  if (t.frames == 0) return t;
  t.p50 = h.Percentile(0.50);
  t.p99 = h.Percentile(0.99);
  t.max = h.max();
  return t;
}

void RunReport::SetFrameTimes(const FrameTimeHistogram& frames) {
  // An empty histogram leaves the earlier figures standing, as in the overload for a list.
  if (frames.count() == 0) return;
  frameMsP50 = frames.Percentile(0.50);
  frameMsP99 = frames.Percentile(0.99);
  frameMsMax = frames.max();
}

namespace {

std::string StringList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += fmt::format("{}\"{}\"", i ? ", " : "", RunReport::Escape(items[i]));
  return out + "]";
}

// A template because the counts come both as int and as int64_t. The map iterates in key order, so
// equal maps give the same text.
template <class Count>
std::string CountMap(const std::map<std::string, Count>& counts) {
  std::string out = "{";
  for (const auto& [name, count] : counts)
    out += fmt::format("{}\"{}\": {}", out.size() > 1 ? ", " : "", RunReport::Escape(name), count);
  return out + "}";
}

// The purchases are built first as a nested array. An empty gun becomes a bare null without
// quotes, which a reader can tell from a name. Doubled braces in the format strings stand for
// single literal ones.
std::string LevelRecords(const std::vector<RunReport::Game::LevelRecord>& records) {
  std::string out = "[";
  for (size_t i = 0; i < records.size(); ++i) {
    const RunReport::Game::LevelRecord& r = records[i];
    std::string purchases = "[";
    for (size_t k = 0; k < r.purchases.size(); ++k)
      purchases += fmt::format("{}{{\"kind\": \"{}\", \"coins\": {}, \"at_s\": {:.3f}}}", k ? ", " : "",
                               RunReport::Escape(r.purchases[k].kind), r.purchases[k].coins, r.purchases[k].atSeconds);
    purchases += "]";
    out += fmt::format(
        "{}\n    {{\"kind\": \"{}\", \"gun\": {}, \"result\": \"{}\", \"game_level\": {}, \"model\": \"{}\", "
        "\"shots\": {}, \"releases\": {}, \"seconds\": {:.3f}, \"end_s\": {:.3f}, \"coins_by_source\": {}, "
        "\"coins_spent\": {}, \"purchases\": {}, \"skins_owned\": {}, \"guns_owned\": {}}}",
        i ? "," : "", RunReport::Escape(r.kind),
        r.gun.empty() ? std::string("null") : fmt::format("\"{}\"", RunReport::Escape(r.gun)),
        RunReport::Escape(r.result), r.gameLevel, RunReport::Escape(r.model), r.shots, r.releases, r.seconds,
        r.endSeconds, CountMap(r.coinsBySource), r.coinsSpent, purchases, r.skinsOwned, r.gunsOwned);
  }
  // An empty list closes at once as []; otherwise the bracket gets its own line under the records.
  return out + (records.empty() ? "]" : "\n  ]");
}

std::string StuckLevels(const std::vector<SoakFindings::StuckLevel>& levels) {
  std::string out = "[";
  for (size_t i = 0; i < levels.size(); ++i) {
    const SoakFindings::StuckLevel& l = levels[i];
    out += fmt::format(
        "{}\n    {{\"level\": {}, \"game_level\": {}, \"model\": \"{}\", \"voxels_left\": {}, \"frame\": {}, "
        "\"reason\": \"{}\"}}",
        i ? "," : "", l.level, l.GameLevel, RunReport::Escape(l.model), l.voxelsLeft, l.frame,
        RunReport::Escape(l.reason));
  }
  return out + (levels.empty() ? "]" : "\n  ]");
}

std::string Violations(const std::vector<SoakFindings::Violation>& violations) {
  std::string out = "[";
  for (size_t i = 0; i < violations.size(); ++i) {
    const SoakFindings::Violation& v = violations[i];
    out += fmt::format("{}\n    {{\"frame\": {}, \"level\": {}, \"invariant\": \"{}\", \"detail\": \"{}\"}}",
                       i ? "," : "", v.frame, v.level, RunReport::Escape(v.invariant), RunReport::Escape(v.detail));
  }
  return out + (violations.empty() ? "]" : "\n  ]");
}

// Writing null keeps a missing value apart from a stored 0.
std::string OptionalNumber(const std::optional<int>& v) {
  return v ? std::to_string(*v) : "null";
}

}  // namespace

std::string RunReport::ToJson() const {
  // This block and the ones after it, except the last, end in a comma, so the game block can be
  // left out and the object still parses.
  std::string out = fmt::format(
      "{{\n  \"exit_code\": {},\n  \"frames\": {},\n  \"seed\": {},\n  \"scene\": \"{}\",\n  \"renderer\": \"{}\",\n"
      "  \"draw_calls\": {},\n  \"instances\": {},\n  \"screenshot\": \"{}\",\n",
      exitCode, frames, seed, Escape(scene), Escape(renderer), drawCalls, instances, Escape(screenshot));
  if (hasGame) {
    const Game& g = game;
    std::string levels = "[";
    for (size_t i = 0; i < g.gameLevels.size(); ++i) levels += fmt::format("{}{}", i ? ", " : "", g.gameLevels[i]);
    levels += "]";
    // The level count is the length of kinds. Arguments fill the placeholders by position, so a
    // key that is added or moved needs its argument in the matching place.
    out += fmt::format(
        "  \"levels\": {},\n  \"kinds\": {},\n  \"models\": {},\n  \"game_levels\": {},\n  \"results\": {},\n"
        "  \"finished\": {},\n  \"failed\": {},\n  \"game_level\": {},\n  \"money\": {},\n"
        "  \"saved_game_level\": {},\n  \"saved_money\": {},\n  \"save_failures\": {},\n"
        "  \"shots\": {},\n  \"releases\": {},\n  \"voxels_knocked\": {},\n  \"state_hash\": \"{}\",\n"
        "  \"first_shot_s\": {},\n",
        g.kinds.size(), StringList(g.kinds), StringList(g.models), levels, StringList(g.results), g.finished, g.failed,
        g.gameLevel, g.money, OptionalNumber(g.savedGameLevel), OptionalNumber(g.savedMoney), g.saveFailures,
        CountMap(g.shots), CountMap(g.releases), g.voxelsKnocked, Escape(g.stateHash),
        g.firstShotSeconds < 0.0 ? std::string("null") : fmt::format("{:.3f}", g.firstShotSeconds));
    out += fmt::format(
        "  \"purchases\": {},\n  \"panels\": {},\n  \"ads\": {},\n  \"starting_money\": {},\n"
        "  \"coins_by_source\": {},\n  \"coins_spent\": {},\n  \"level_records\": {},\n",
        CountMap(g.purchases), CountMap(g.panels), CountMap(g.ads), g.startingMoney, CountMap(g.coinsBySource),
        g.coinsSpent, LevelRecords(g.levelRecords));
    std::string hits = "[";
    for (size_t i = 0; i < g.birds.hitsPerLevel.size(); ++i)
      hits += fmt::format("{}{}", i ? ", " : "", g.birds.hitsPerLevel[i]);
    hits += "]";
    out += fmt::format(
        "  \"birds\": {{\"spawned\": {}, \"hit\": {}, \"escaped\": {}, \"popped\": {}, \"flying\": {}, "
        "\"rewards\": {}, \"hits_per_level\": {}}},\n",
        g.birds.spawned, g.birds.hit, g.birds.escaped, g.birds.popped, g.birds.flying, CountMap(g.birds.rewards), hits);
  }
  // Written with or without a game; invariants_checked lets a reader tell an empty violations list
  // from a run that did not check.
  const SoakFindings::SidewaysHold& held = findings.sideways;
  out += fmt::format(
      "  \"invariants_checked\": {},\n  \"stuck_levels\": {},\n  \"invariant_violations\": {},\n"
      "  \"sideways_hold\": {{\"projectiles\": {}, \"held\": {}, \"turned_in_flight\": {}, "
      "\"held_turned_in_flight\": {}}},\n",
      findings.checking ? "true" : "false", StuckLevels(findings.stuckLevels), Violations(findings.invariantViolations),
      held.projectiles, held.held, held.turnedInFlight, held.heldTurnedInFlight);
  std::string rss = "[";
  for (size_t i = 0; i < rssMbByLevel.size(); ++i) rss += fmt::format("{}{:.1f}", i ? ", " : "", rssMbByLevel[i]);
  rss += "]";
  // The counted flag puts the number of frames before the percentiles; it is set for the two play
  // figures but not for frame_cpu_ms.
  auto times = [](const FrameTimes& t, bool counted) {
    return fmt::format("{{{}\"p50\": {:.3f}, \"p99\": {:.3f}, \"max\": {:.3f}}}",
                       counted ? fmt::format("\"frames\": {}, ", t.frames) : std::string(), t.p50, t.p99, t.max);
  };
  // This block closes the object, so its last entry, rss_mb_by_level, has no comma after it.
  out += fmt::format(
      "  \"frame_ms\": {{\"p50\": {:.3f}, \"p99\": {:.3f}, \"max\": {:.3f}}},\n  \"frame_cpu_ms\": {},\n"
      "  \"play_frame_ms\": {},\n  \"play_frame_cpu_ms\": {},\n  \"wall_s\": {:.3f},\n"
      "  \"peak_rss_mb\": {:.1f},\n  \"rss_mb_by_level\": {}\n}}\n",
      frameMsP50, frameMsP99, frameMsMax, times(frameCpuMs, false), times(playFrameMs, true),
      times(playFrameCpuMs, true), wallSeconds, peakRssMb, rss);
  return out;
}

bool RunReport::Write(const std::string& path, std::string& error) const {
  // A fresh temporary beside it, renamed over it: a link planted at the
  // report's temporary name is never written through.
  std::string why;
  // The reason is added only when one was given, and error is left untouched on success.
  if (!engine::RegularFile::WriteAtomically(path, ToJson(), &why)) {
    error = "cannot write " + path + (why.empty() ? "" : ": " + why);
    return false;
  }
  return true;
}

}  // namespace kestrabo
