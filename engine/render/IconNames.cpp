/*
 * Turns icon names into code points and code points into UTF-8. Codepoint searches a constant
 * table whose order is checked at compile time, then tries the name as a hex number, and gives 0
 * when neither fits. Utf8 passes that result to EncodeUtf8, so an icon can sit inside a string,
 * and All lists the table's code points for baking. Nothing here changes at run time, so the calls
 * need no order.
 */
#include "engine/render/IconNames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace engine {

namespace {

// Names are unique but code points are not: "coin" and "money" both stand for 0xF178.
struct Entry {
  std::string_view name;
  uint32_t codepoint;
};

// Code points of the installed icon font (Material Design Icons 1.6),
// sorted by name. Game-facing aliases follow the font's own names.
constexpr Entry kIcons[] = {
    {"account", 0xF004},
    {"airballoon", 0xF01C},
    {"airplane", 0xF01D},
    {"alert", 0xF026},
    {"alert-circle", 0xF028},
    {"ammo", 0xF4FE},
    {"animals", 0xF3E9},
    {"apple", 0xF035},
    {"arrow-down", 0xF045},
    {"arrow-left", 0xF04D},
    {"arrow-right", 0xF054},
    {"arrow-up", 0xF05D},
    {"basket", 0xF076},
    {"bluetooth", 0xF0AF},
    {"bug", 0xF0E4},
    {"bullseye", 0xF5DD},
    {"cake", 0xF0E9},
    {"cake-variant", 0xF0EB},
    {"carrot", 0xF10F},
    {"cart", 0xF110},
    {"cart-outline", 0xF111},
    {"cash", 0xF114},
    {"cash-multiple", 0xF116},
    {"cat", 0xF11B},
    {"cellphone", 0xF11C},
    {"cellphone-android", 0xF11D},
    {"cellphone-iphone", 0xF120},
    {"chart-bar", 0xF128},
    {"check", 0xF12C},
    {"checkbox-blank-circle", 0xF12F},
    {"checkbox-marked-circle", 0xF133},
    {"chevron-down", 0xF140},
    {"chevron-left", 0xF141},
    {"chevron-right", 0xF142},
    {"chevron-up", 0xF143},
    {"clock", 0xF150},
    {"close", 0xF156},
    {"cloud", 0xF15F},
    {"cog", 0xF493},
    {"coin", 0xF178},
    {"cow", 0xF19A},
    {"crosshairs", 0xF1A3},
    {"crosshairs-gps", 0xF1A4},
    {"crown", 0xF1A5},
    {"currency-usd", 0xF1B3},
    {"cursor-pointer", 0xF1B7},
    {"diamond", 0xF1C8},
    {"dots-horizontal", 0xF1D8},
    {"dots-vertical", 0xF1D9},
    {"duck", 0xF1E5},
    {"emoticon", 0xF1F2},
    {"emoticon-cool", 0xF1F3},
    {"emoticon-happy", 0xF1F5},
    {"exclamation", 0xF205},
    {"exit", 0xF206},
    {"exit-to-app", 0xF206},
    {"eye", 0xF208},
    {"eye-off", 0xF209},
    {"facebook", 0xF20C},
    {"fire", 0xF238},
    {"fish", 0xF23A},
    {"flash", 0xF241},
    {"flower", 0xF24A},
    {"food-apple", 0xF25B},
    {"gamepad-variant", 0xF297},
    {"ghost", 0xF2A0},
    {"gift", 0xF2A1},
    {"google-play", 0xF2BC},
    {"hand-pointing-right", 0xF2C7},
    {"heart", 0xF2D1},
    {"heart-outline", 0xF2D5},
    {"help-circle", 0xF2D7},
    {"hexagon", 0xF2D8},
    {"home", 0xF2DC},
    {"human-handsup", 0xF64C},
    {"information", 0xF2FC},
    {"information-outline", 0xF2FD},
    {"leaf", 0xF32A},
    {"lightbulb", 0xF335},
    {"lock", 0xF33E},
    {"lock-open", 0xF33F},
    {"lock-outline", 0xF341},
    {"magnify", 0xF349},
    {"menu", 0xF35C},
    {"minus", 0xF374},
    {"money", 0xF178},
    {"monitor", 0xF379},
    {"music", 0xF387},
    {"music-box", 0xF384},
    {"music-note", 0xF387},
    {"music-note-off", 0xF38A},
    {"numeric-1-box", 0xF3A4},
    {"numeric-2-box", 0xF3A7},
    {"numeric-3-box", 0xF3AA},
    {"owl", 0xF3D2},
    {"package-variant", 0xF3D6},
    {"pause", 0xF3E4},
    {"paw", 0xF3E9},
    {"pig", 0xF401},
    {"pine-tree", 0xF405},
    {"play", 0xF40A},
    {"plus", 0xF415},
    {"power", 0xF425},
    {"redo", 0xF44E},
    {"refresh", 0xF450},
    {"replay", 0xF459},
    {"rocket", 0xF463},
    {"rotate-3d", 0xF464},
    {"rotate-left", 0xF465},
    {"rotate-right", 0xF467},
    {"run", 0xF46E},
    {"sale", 0xF46F},
    {"settings", 0xF493},
    {"share", 0xF496},
    {"shield", 0xF498},
    {"shopping", 0xF49A},
    {"sound", 0xF57E},
    {"sound-off", 0xF581},
    {"star", 0xF4CE},
    {"star-circle", 0xF4CF},
    {"star-half", 0xF4D0},
    {"star-outline", 0xF4D2},
    {"sword", 0xF4E5},
    {"sync", 0xF4E6},
    {"tag", 0xF4F9},
    {"target", 0xF4FE},
    {"television", 0xF502},
    {"thumb-up", 0xF513},
    {"ticket", 0xF516},
    {"timer", 0xF51B},
    {"timer-sand", 0xF51F},
    {"trending-up", 0xF535},
    {"trophy", 0xF538},
    {"trophy-award", 0xF539},
    {"trophy-variant", 0xF53B},
    {"twitter", 0xF544},
    {"undo", 0xF54C},
    {"vibrate", 0xF566},
    {"video", 0xF567},
    {"video-off", 0xF568},
    {"volume-high", 0xF57E},
    {"volume-low", 0xF57F},
    {"volume-medium", 0xF580},
    {"volume-off", 0xF581},
    {"walk", 0xF583},
    {"water", 0xF58C},
    {"weather-sunny", 0xF599},
    {"wifi", 0xF5A9},
    {"wrench", 0xF5B7},
};

// The comparison is strict, so a repeated name fails as well as a misplaced one. Order is by
// bytes: "cake" comes before "cake-variant", being its prefix, and '-' sorts before letters.
constexpr bool Sorted() {
  for (size_t i = 1; i < std::size(kIcons); ++i)
    if (!(kIcons[i - 1].name < kIcons[i].name)) return false;
  return true;
}
// The binary search in Codepoint could miss entries in an unsorted table, so a wrong insertion
// stops the build.
static_assert(Sorted(), "icon table must stay sorted by name");

}  // namespace

// The search gives the first entry not less than the name, so equality has to be checked
// afterwards: "coins" lands on "cow", goes on to the hex test, stops there at 'o' and ends as 0.
uint32_t IconNames::Codepoint(std::string_view name) {
  auto it = std::lower_bound(std::begin(kIcons), std::end(kIcons), name,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  if (it != std::end(kIcons) && it->name == name) return it->codepoint;
  // A bare hex code point of the font's private-use area ("F178").
  if (name.size() >= 4 && name.size() <= 5) {
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value, 16);
    // The end check refuses trailing characters, so "F17Z" gives 0 although F17 parses. The lower
    // limit turns away values such as "1234", which lie below the private-use area.
    if (ec == std::errc() && end == name.data() + name.size() && value >= 0xE000 && value <= 0xFFFFF) return value;
  }
  return 0;
}

// A shared code point appears once per name, in table order; baking a repeat merely finds the
// glyph already in the atlas's table.
std::vector<uint32_t> IconNames::All() {
  std::vector<uint32_t> out;
  out.reserve(std::size(kIcons));
  for (const Entry& e : kIcons) out.push_back(e.codepoint);
  return out;
}

// Uses one to four bytes depending on the value, and gives an empty string from 0x110000 upwards.
// FontAtlas::NextCodepoint reads the result back.
std::string IconNames::EncodeUtf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // 0xF178 becomes EF 85 B8: the top four bits 0xF, then 0x05 and 0x38, six bits each.
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    // Five-digit hex codes need this form: 0xF0000 gives F3 B0 80 80.
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string IconNames::Utf8(std::string_view name) {
  uint32_t cp = Codepoint(name);
  // Zero has to be caught here, because EncodeUtf8(0) gives a string holding one null byte instead
  // of an empty one.
  return cp ? EncodeUtf8(cp) : std::string();
}

}  // namespace engine
