#pragma once
#include <functional>
#include <memory>

#include "engine/core/RuntimeSystem.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Window;
class Screen;
class Input;
class Application;
class Runtime;

// The start of every frame on the desktop: reads SDL's events and turns
// them into the engine's terms. The mouse becomes finger 0 (through Input
// to the EventSystem), keys go to Input (Escape is the back key), F11
// toggles full screen, losing focus or minimising pauses the application
// (OnApplicationPause(true)) and coming back resumes it, and closing the
// window asks the run to end.
class SdlPlatform : public RuntimeSystem {
 public:
  SdlPlatform(Window& window, std::shared_ptr<Screen> screen, std::shared_ptr<Input> input);

  // Called with the new drawable size whenever the window changes size.
  std::function<void(const Vector2Int&)> onResize;
  // Desktop games stop while in the background; runs that must go on
  // (screenshots, timed runs) turn this off.
  bool pauseInBackground = true;

  void BeginFrame(Runtime& runtime) override;
  // Reads pending events; with a timeout, first waits up to that long for one.
  void Pump(Runtime& runtime, int waitMilliseconds = 0);

  bool paused() const { return paused_; }
  // Pushes the window's current size, density and state to the screen.
  void SyncScreen(Runtime& runtime);

  // Lets Application::OpenURL start the system browser through SDL.
  static void InstallUrlOpener(Application& application);

 private:
  void SetPaused(Runtime& runtime, bool paused);
  Vector2 ToScreen(int x, int y) const;

  Window& window_;
  std::shared_ptr<Screen> screen_;
  std::shared_ptr<Input> input_;
  bool focused_ = true;
  bool minimized_ = false;
  bool paused_ = false;
};

// The end of every frame: shows what the renderer drew. Added after the
// renderer so it runs last.
class WindowPresenter : public RuntimeSystem {
 public:
  explicit WindowPresenter(Window& window) : window_(window) {}
  void EndFrame(Runtime& runtime) override;

 private:
  Window& window_;
};

}  // namespace engine
