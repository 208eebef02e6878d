#pragma once
#include <string>

namespace kestrabo {

// The settings the scene gives before the player changes any.
struct SettingsConfig {
  bool EnableHDGraphics = true;  // used until the player toggles it
  // The game's store page, opened by the rating button: an http or https
  // address without spaces.
  std::string storePage{"https://kestrabo.example/store"};

  friend bool operator==(const SettingsConfig&, const SettingsConfig&) = default;
};

}  // namespace kestrabo
