#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace kestrabo {

class AdsManager;

// Keeps the main interface inside the screen's safe area (clear of notches
// and rounded corners) and above the advertising banner's strip at the
// bottom, whatever the safe area says. The left edge stays at the screen's.
// The banner's own strip is fitted to exactly what is kept for it, so no
// lawn shows between the two at any screen size.
class PhoneNotchFixer : public engine::Component {
 public:
  AdsManager* myAdManager = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* MainPanel = nullptr;
  engine::RectTransform* BannerStrip = nullptr;  // may be absent

  void ApplySafeArea();

  void Start() override { ApplySafeArea(); }
  // Again whenever the screen or its safe area changes.
  void Update() override;

 private:
  engine::Rect applied_;
  engine::Rect appliedCanvas_;
};

}  // namespace kestrabo
