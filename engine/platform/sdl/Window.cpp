/*
 * Owns SDL's video subsystem, one window and its OpenGL context, all kept in Impl. Open acquires
 * them in that order, and the destructor gives back whatever was reached, in reverse. The other
 * methods pass straight to SDL with the stored window and rely on Open having succeeded.
 */
#include "engine/platform/sdl/Window.h"

#include <SDL.h>

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullScreen = false;
  bool ownsVideo = false;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
  // The context goes before the window it was made for, and video last, since both depend on it.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
  // Desktop pointer semantics: the mouse is the finger, never the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  // Set at once, so that each early return below lets the destructor undo the video start along
  // with anything created since.
  w->impl_->ownsVideo = true;
#ifdef __EMSCRIPTEN__
  // A browser offers WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  // Context attributes have to be set before SDL_CreateWindow, which picks the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(64, options.width), std::max(64, options.height), flags);
  if (!w->impl_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->impl_->fullScreen = options.fullScreen;
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  SDL_SetWindowMinimumSize(w->impl_->window, 160, 240);
  return w;
}

Vector2Int Window::drawableSize() const {
  int x = 0, y = 0;
  SDL_GL_GetDrawableSize(impl_->window, &x, &y);
  // Never below 1 in either direction, so callers can divide by a size even when SDL reports 0.
  return {std::max(1, x), std::max(1, y)};
}

Vector2Int Window::windowSize() const {
  int x = 0, y = 0;
  SDL_GetWindowSize(impl_->window, &x, &y);
  return {std::max(1, x), std::max(1, y)};
}

float Window::dpi() const {
  float d = 0.0f;
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  // Written as !(d > 1.0f) so that a NaN falls back to 96 too, along with zero and negative
  // densities.
  if (display < 0 || SDL_GetDisplayDPI(display, &d, nullptr, nullptr) != 0 || !(d > 1.0f)) return 96.0f;
  return d;
}

bool Window::fullScreen() const {
  return impl_->fullScreen;
}

void Window::SetFullScreen(bool value) {
  if (value == impl_->fullScreen) return;
  // The flag follows only a switch that SDL accepted; after a failure fullScreen() still reports
  // the old mode and a later call can try again.
  if (SDL_SetWindowFullscreen(impl_->window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullScreen = value;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}

void Window::Swap() {
  SDL_GL_SwapWindow(impl_->window);
}

uint32_t Window::id() const {
  return SDL_GetWindowID(impl_->window);
}

}  // namespace engine
