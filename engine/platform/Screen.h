#pragma once
#include <algorithm>
#include <cmath>

#include "engine/math/MathTypes.h"
#include "engine/ui/Rect.h"

namespace engine {

// The device screen as the game sees it: the window's size in pixels, its
// density, orientation and safe area, and the internal size pictures are
// drawn at. The platform layer (or a test) feeds it; it holds no platform
// handle, so headless runs use it as is.
class Screen {
 public:
  enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

  Screen() = default;
  Screen(int width, int height, float dpi = 96.0f) { SetWindowSize(width, height), SetDpi(dpi); }

  // Window size in pixels (drawable pixels on high-density displays).
  int width() const { return width_; }
  int height() const { return height_; }
  Vector2Int size() const { return {width_, height_}; }
  // Dots per inch of the display; 96 when the platform cannot tell.
  float dpi() const { return dpi_; }
  Orientation orientation() const { return height_ >= width_ ? Orientation::Portrait : Orientation::LandscapeLeft; }
  // The part of the screen free of notches and rounded corners, pixels;
  // the whole window on desktop.
  Rect safeArea() const { return hasSafeArea_ ? safeArea_ : Rect(0.0f, 0.0f, float(width_), float(height_)); }
  bool fullScreen() const { return fullScreen_; }

  // Draws at w x h and scales the picture to the window. The size is kept
  // as a fraction of the window at the time of the call, so a window that is
  // resized later keeps its proportions (half resolution stays half).
  void SetResolution(int w, int h) {
    if (w <= 0 || h <= 0 || width_ <= 0 || height_ <= 0) return;
    scale_ = {std::clamp(float(w) / float(width_), 0.05f, 4.0f), std::clamp(float(h) / float(height_), 0.05f, 4.0f)};
  }
  // Asks for full screen (or a window); the window applies it at the next frame.
  void SetFullScreen(bool value) {
    if (value != fullScreen_) fullScreenRequest_ = value;
    fullScreen_ = value;
  }

  // The size pictures are drawn at, pixels.
  Vector2Int renderSize() const {
    return {std::max(1, int(std::lround(width_ * scale_.x))), std::max(1, int(std::lround(height_ * scale_.y)))};
  }

  // Platform side.
  void SetWindowSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
  }
  void SetDpi(float value) { dpi_ = value > 1.0f && std::isfinite(value) ? value : 96.0f; }
  void SetSafeArea(const Rect& r) {
    safeArea_ = r;
    hasSafeArea_ = true;
  }
  void ClearSafeArea() { hasSafeArea_ = false; }
  // The full-screen change asked for since the last call: -1 none, 0 window, 1 full screen.
  int TakeFullScreenRequest() {
    int r = fullScreenRequest_;
    fullScreenRequest_ = -1;
    return r;
  }
  void SetFullScreenState(bool value) { fullScreen_ = value; }

 private:
  int width_ = 540;
  int height_ = 960;
  float dpi_ = 96.0f;
  Vector2 scale_{1.0f, 1.0f};
  Rect safeArea_;
  bool hasSafeArea_ = false;
  bool fullScreen_ = false;
  int fullScreenRequest_ = -1;
};

}  // namespace engine
