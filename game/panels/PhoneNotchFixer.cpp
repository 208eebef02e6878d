/*
 * Converts the screen's safe area from pixels into anchor fractions of the canvas for the main
 * panel. Update polls once a frame and calls ApplySafeArea again when the safe rectangle or the
 * canvas's pixel rectangle differs from the pair applied last. The comparison is exact, so an
 * unchanged screen costs no layout work.
 */
#include "game/panels/PhoneNotchFixer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdsManager.h"

namespace kestrabo {

namespace {
bool Same(const engine::Rect& a, const engine::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void PhoneNotchFixer::Update() {
  if (!MainPanel || !canvas || !runtime().hasScreen()) return;
  if (!Same(runtime().screen().safeArea(), applied_) || !Same(canvas->pixelRect(), appliedCanvas_)) ApplySafeArea();
}

void PhoneNotchFixer::ApplySafeArea() {
  if (!MainPanel || !canvas || !runtime().hasScreen()) return;
  const engine::Rect s = runtime().screen().safeArea();
  const engine::Rect pixels = canvas->pixelRect();
  // Stored before the size check, so an empty canvas is tried again only after one of the two
  // rectangles changes.
  applied_ = s;
  appliedCanvas_ = pixels;
  if (pixels.width <= 0.0f || pixels.height <= 0.0f) return;
  const float bannerFloor = myAdManager ? myAdManager->GetUINoBanerAnchorMinPosition().y : 0.0f;
  // The higher floor wins: a safe area starting at 60 of 2000 pixels gives 0.03, and a banner
  // floor of 0.08 raises that to 0.08.
  MainPanel->anchorMin = {0.0f, std::max(s.y / pixels.height, bannerFloor)};
  MainPanel->anchorMax = {(s.x + s.width) / pixels.width, (s.y + s.height) / pixels.height};
  if (BannerStrip) {
    BannerStrip->anchorMin = {0.0f, 0.0f};
    BannerStrip->anchorMax = {1.0f, bannerFloor};
    BannerStrip->pivot = {0.5f, 0.0f};
    BannerStrip->anchoredPosition = {0.0f, 0.0f};
    BannerStrip->sizeDelta = {0.0f, 0.0f};
  }
}

}  // namespace kestrabo
