#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Slider;
}

namespace kestrabo {

// The player's switches: sound effects, music and full-resolution
// graphics, each kept in the preference store as 0 or 1 and shown on a
// slider used as an on/off toggle; and the link for rating the game.
class SettingsManager : public engine::Component {
 public:
  std::string music = "music";
  engine::Slider* EnableMusicSluider = nullptr;
  std::string sound = "sound";
  engine::Slider* EnableSoundSluider = nullptr;
  std::string vibrations = "vibrations";
  std::string hdGraphics = "hdgraphics";
  bool EnableHDGraphics = true;  // the scene's value until the player toggles it
  engine::Slider* EnableHDGraphicsSlider = nullptr;
  std::string StorePage;  // the game's store listing, opened by RateUs

  // Reads the stored switches (absent keys keep the initial values), shows
  // them and applies the graphics switch.
  void Awake() override;

  void ChangeSound();
  void ChangeMusic();
  void ChangeHDGraphics();
  void ChangeValue(bool& BoolValue, engine::Slider* SliderValue, const std::string& StringSaveName);
  // Off: half the window's current size in each direction (whole pixels);
  // on: its full size. It follows the window as it is now, so a resize
  // between toggles never leaves a stale size, and it never changes
  // between window and full screen.
  void ProcessHDGraphics();
  static void UpdateSliderValue(bool boolValue, engine::Slider* Slider);
  // Removes the three switches' keys; the next start uses the initial values.
  void ClearSettingsPlayerPreffs();
  // Opens the store page in the system browser; only an https address is opened.
  void RateUs();
  // What the settings last had to tell the player ("The page could not be
  // opened ..."), and a count that rises with each new word.
  const std::string& notice() const { return notice_; }
  int noticeSerial() const { return noticeSerial_; }

  bool soundOn();
  bool musicOn();

 private:
  void Tell(std::string words);
  std::string notice_;
  int noticeSerial_ = 0;
  void PlayClick();
};

}  // namespace kestrabo
