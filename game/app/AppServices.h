#pragma once
#include <memory>
#include <string>

#include "game/app/AppOptions.h"

namespace engine {
class Runtime;
class Window;
class Screen;
class Input;
class Application;
class EventSystem;
class Renderer;
class AudioSystem;
class PlayerPrefs;
class SdlPlatform;
class GlBackend;
}  // namespace engine

namespace kestrabo {

// The platform services of one run, attached to its runtime in frame order:
// events and input first, the interface's event system, then sound, the
// renderer, and last the window's presenter.
struct AppServices {
  std::unique_ptr<engine::Window> window;  // none in headless runs
  std::shared_ptr<engine::SdlPlatform> platform;
  std::shared_ptr<engine::Screen> screen;
  std::shared_ptr<engine::Input> input;
  std::shared_ptr<engine::Application> application;
  std::shared_ptr<engine::EventSystem> eventSystem;
  std::shared_ptr<engine::AudioSystem> audio;
  std::shared_ptr<engine::PlayerPrefs> prefs;
  std::shared_ptr<engine::Renderer> renderer;
  engine::GlBackend* gl = nullptr;  // owned by the renderer

  AppServices();
  ~AppServices();

  // False with a reason when a window was wanted and cannot be had.
  bool Attach(engine::Runtime& runtime, const AppOptions& options, std::string& error);
};

}  // namespace kestrabo
