/*
 * Drains SDL's queue at the start of a frame and presents the window at its end. Pump sends key,
 * pointer and pause events to Input, while size changes go through SyncScreen to Screen and, when
 * there is one, the EventSystem. ToScreen scales by the size Screen holds, so SyncScreen has to
 * run before pointer positions are converted. Focus and minimise events only set flags, from which
 * Pump derives one pause state.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/Window.h"
#include "engine/platform/sdl/detail/KeyMap.h"
#include "engine/ui/EventSystem.h"

namespace engine {

SdlPlatform::SdlPlatform(Window& window, std::shared_ptr<Screen> screen, std::shared_ptr<Input> input)
    : window_(window), screen_(std::move(screen)), input_(std::move(input)) {}

void SdlPlatform::InstallUrlOpener(Application& application) {
  // SDL_OpenURL returns 0 on success. The lambda captures nothing, so it may outlive any platform
  // object.
  application.SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}

void WindowPresenter::EndFrame(Runtime& /*runtime*/) {
  window_.Swap();
}

void SdlPlatform::SyncScreen(Runtime& runtime) {
  const Vector2Int size = window_.drawableSize();
  // Compared before the screen takes the new size; afterwards the two would match and onResize
  // would not fire.
  const bool changed = size != screen_->size();
  screen_->SetWindowSize(size.x, size.y);
  // Scales the display's density to drawable pixels: 96 dpi with 1080 pixels across 540 window
  // units gives 192.
  screen_->SetDpi(window_.dpi() * float(size.x) / float(window_.windowSize().x));
  screen_->SetFullScreenState(window_.fullScreen());
  if (runtime.hasEventSystem()) {
    runtime.eventSystem().SetScreenSize(size.x, size.y);
    runtime.eventSystem().SetDpi(screen_->dpi());
  }
  if (changed && onResize) onResize(size);
}

Vector2 SdlPlatform::ToScreen(int x, int y) const {
  // Mouse coordinates are window units from the top-left; the engine
  // speaks drawable pixels from the bottom-left.
  const Vector2Int win = window_.windowSize();
  const Vector2Int px = screen_->size();
  const float sx = float(px.x) / float(win.x), sy = float(px.y) / float(win.y);
  // The half unit aims at the centre of the window unit. With a 540x960 window and 1080x1920
  // pixels, (0, 0) becomes (1, 1919).
  return {(float(x) + 0.5f) * sx, float(px.y) - (float(y) + 0.5f) * sy};
}

void SdlPlatform::SetPaused(Runtime& runtime, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (runtime.hasApplication()) {
    runtime.application().isPaused = paused;
    runtime.application().isFocused = focused_;
  }
  // Releases are queued ahead of the pause, so keys or a finger held at that moment do not stay
  // down through it.
  if (paused) input_->QueueReleaseAll();
  input_->QueueApplicationPause(paused);
}

void SdlPlatform::BeginFrame(Runtime& runtime) {
  Pump(runtime);
}

void SdlPlatform::Pump(Runtime& runtime, int waitMilliseconds) {
  // Full-screen switches asked for by the game.
  if (int request = screen_->TakeFullScreenRequest(); request >= 0) {
    window_.SetFullScreen(request == 1);
    SyncScreen(runtime);
  }
  SDL_Event e;
  // Only the first event may be waited for; the rest are polled, so draining the queue never
  // blocks.
  bool have = waitMilliseconds > 0 ? SDL_WaitEventTimeout(&e, waitMilliseconds) == 1 : SDL_PollEvent(&e) == 1;
  for (; have; have = SDL_PollEvent(&e) == 1) {
    switch (e.type) {
      case SDL_QUIT:
        runtime.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != window_.id()) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            runtime.RequestQuit();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            SyncScreen(runtime);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
            minimized_ = false;
            break;
          default:
            break;
        }
        // Re-evaluated after each event of this window: focus regained while still minimised keeps
        // the pause until the window is restored or shown.
        SetPaused(runtime, !focused_ || minimized_);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // Auto-repeat is dropped, so a held key is queued once and a held F11 toggles once.
        if (down && e.key.repeat) break;
        if (down && e.key.keysym.sym == SDLK_F11) {
          window_.SetFullScreen(!window_.fullScreen());
          screen_->SetFullScreenState(window_.fullScreen());
          SyncScreen(runtime);
        }
        KeyCode key = detail::FromSdlKey(e.key.keysym.sym);
        if (key != KeyCode::None) input_->QueueKey(key, down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        input_->QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? Input::PointerAction::Down : Input::PointerAction::Up,
                             ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        input_->QueuePointer(Input::PointerAction::Move, ToScreen(e.motion.x, e.motion.y));
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
