#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Names of the icons of the icon font (Material Design Icons) the game uses.
// An Image whose sprite is "icon:NAME" draws that icon in its rectangle; a
// hex code point works too ("icon:F178"). Utf8() gives the character to put
// an icon inside a text.
class IconNames {
 public:
  // 0 when the name is unknown.
  static uint32_t Codepoint(std::string_view name);
  static std::string Utf8(std::string_view name);
  static std::string EncodeUtf8(uint32_t codepoint);
  // The code point of every named icon, for baking them ahead of use.
  static std::vector<uint32_t> All();
};

}  // namespace engine
