#pragma once
#include <memory>
#include <string>

#include "engine/math/MathTypes.h"

namespace engine {

// The desktop window with its OpenGL 3.3 core context (SDL2 inside).
// Resizable, high-DPI aware: sizes in pixels are drawable pixels.
class Window {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    std::string title = "Kestrabo";
    bool fullScreen = false;
    bool vsync = true;
  };

  // Starts SDL's video, opens the window and makes its context current;
  // nullptr with a reason when there is no display or no GL 3.3.
  static std::unique_ptr<Window> Open(const Options& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in pixels of the drawable area, and the window's size in the
  // desktop's units (mouse coordinates).
  Vector2Int drawableSize() const;
  Vector2Int windowSize() const;
  // Dots per inch of the display the window is on; 96 when unknown.
  float dpi() const;
  bool fullScreen() const;
  void SetFullScreen(bool value);
  void SetTitle(const std::string& title);
  // Shows the frame just drawn.
  void Swap();

  // For the SDL event pump of this folder.
  uint32_t id() const;

 private:
  Window();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
