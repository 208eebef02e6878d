/*
 * Keeps the player's switches for sound, music and HD graphics in step with the sliders, the
 * stored preferences and the running game. The sound and music flags live in the SoundManager, the
 * graphics flag here. Awake reads the stored values, sets the sliders and applies the resolution;
 * after that each Change method flips its flag through ChangeValue, which also stores it. RateUs
 * stands apart: it opens the store page and leaves a notice when that fails.
 */
#include "game/hud/SettingsManager.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Slider.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"

namespace kestrabo {

namespace {
constexpr std::string_view kLog = "settings";

// Null when the scene has no SoundManager, so callers test the result before use.
SoundManager* Sound(engine::Runtime& rt) {
  return SoundManager::instance(rt).get();
}
}  // namespace

// Without a SoundManager the setting reads as on, and the slider shows it so.
bool SettingsManager::soundOn() {
  const SoundManager* s = Sound(runtime());
  return !s || s->EnableSound;
}

bool SettingsManager::musicOn() {
  const SoundManager* s = Sound(runtime());
  return !s || s->EnableMusic;
}

void SettingsManager::Awake() {
  SoundManager* s = Sound(runtime());
  // A key that was never stored leaves the flag at its default. This comes before the sliders are
  // set, since they show the values loaded here.
  if (runtime().hasPrefs()) {
    const engine::PlayerPrefs& prefs = runtime().prefs();
    if (s && prefs.HasKey(sound)) s->EnableSound = prefs.GetInt(sound) != 0;
    if (s && prefs.HasKey(music)) s->EnableMusic = prefs.GetInt(music) != 0;
    if (prefs.HasKey(hdGraphics)) EnableHDGraphics = prefs.GetInt(hdGraphics) != 0;
  }
  UpdateSliderValue(soundOn(), EnableSoundSluider);
  UpdateSliderValue(musicOn(), EnableMusicSluider);
  UpdateSliderValue(EnableHDGraphics, EnableHDGraphicsSlider);
  ProcessHDGraphics();
}

void SettingsManager::PlayClick() {
  if (SoundManager* s = Sound(runtime())) s->PlayRandomSoundFX(s->IconClicking, 1.0f);
}

// The flag is taken by reference, so a SoundManager field is flipped in place. A failed write is
// only logged: the new value holds for this run but is not there at the next start.
void SettingsManager::ChangeValue(bool& BoolValue, engine::Slider* SliderValue, const std::string& StringSaveName) {
  BoolValue = !BoolValue;
  UpdateSliderValue(BoolValue, SliderValue);
  if (!runtime().hasPrefs()) return;
  const engine::PrefsWriteResult r = runtime().prefs().SetInt(StringSaveName, BoolValue ? 1 : 0);
  if (!r.ok) engine::Log::Write(kLog, "Setting \"" + StringSaveName + "\" not stored: " + r.error);
}

void SettingsManager::ChangeSound() {
  SoundManager* s = Sound(runtime());
  if (!s) return;
  ChangeValue(s->EnableSound, EnableSoundSluider, sound);
  // Heard only when sound has just been turned on.
  PlayClick();
}

void SettingsManager::ChangeMusic() {
  SoundManager* s = Sound(runtime());
  if (!s) return;
  PlayClick();
  // Flipped before the music is touched, because the branch below acts on the new value.
  ChangeValue(s->EnableMusic, EnableMusicSluider, music);
  if (MusicManager* m = MusicManager::instance(runtime()).get()) {
    if (s->EnableMusic)
      m->PlayMusic();
    else
      m->StopMusic();
  }
}

void SettingsManager::ChangeHDGraphics() {
  engine::Log::Write(kLog, "Change HD Graphics");
  // The flag must change before ProcessHDGraphics, which picks the resolution from it.
  ChangeValue(EnableHDGraphics, EnableHDGraphicsSlider, hdGraphics);
  PlayClick();
  ProcessHDGraphics();
}

void SettingsManager::ProcessHDGraphics() {
  if (!runtime().hasScreen()) return;
  engine::Screen& screen = runtime().screen();
  const int w = screen.width();
  const int h = screen.height();
  if (EnableHDGraphics)
    screen.SetResolution(w, h);
  else
    screen.SetResolution(w / 2, h / 2);
}

void SettingsManager::UpdateSliderValue(bool boolValue, engine::Slider* Slider) {
  if (Slider) Slider->value = boolValue ? 1.0f : 0.0f;
}

// Removes the stored values only. The live flags and sliders stay as they are, and the defaults
// return when a later Awake finds no keys.
void SettingsManager::ClearSettingsPlayerPreffs() {
  if (!runtime().hasPrefs()) return;
  engine::PlayerPrefs& prefs = runtime().prefs();
  for (const std::string* key : {&sound, &music, &hdGraphics})
    if (prefs.HasKey(*key)) prefs.DeleteKey(*key);
}

void SettingsManager::RateUs() {
  PlayClick();
  // The address is scene data; anything but a plain https address is refused.
  if (StorePage.rfind("https://", 0) != 0 || !engine::Application::IsOpenableURL(StorePage)) {
    engine::Log::Write(kLog, "The store page is not an https address; it is not opened.");
    Tell("The page could not be opened.");
    return;
  }
  if (runtime().hasApplication() && !runtime().application().OpenURL(StorePage)) {
    engine::Log::Write(kLog, "The store page could not be opened.");
    // Said on screen too, with the address, so the player can go there.
    Tell("The page could not be opened. Visit " + StorePage);
  }
}

// The serial grows even when the same words come twice, so a repeated notice can be told from the
// earlier one.
void SettingsManager::Tell(std::string words) {
  notice_ = std::move(words);
  ++noticeSerial_;
}

}  // namespace kestrabo
