#include "game/hud/TextScroller.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrabo {

namespace {

float SmoothOut(float t) {
  const float u = 1.0f - engine::Mathf::Clamp01(t);
  return 1.0f - u * u * u;
}

}  // namespace

void TextScroller::Start() {
  if (target && !placed_) {
    restX_ = target->anchoredPosition.x;
    placed_ = true;
  }
  Apply();
}

void TextScroller::OnEnable() {
  Restart();
}

void TextScroller::Restart() {
  phase_ = 0.0f;
  if (!text) return;
  shown_ = text->text;
  if (maxFontSize <= 0.0f) return;
  text->fontSize = maxFontSize;
  // A little room to spare: glyphs drawn at the screen's pixel size run a
  // touch wider than measured.
  const float room = target ? target->rect().width * 0.9f : 0.0f;
  const float wide = text->preferredWidth();
  if (room > 0.0f && wide > room) text->fontSize = maxFontSize * room / wide;
}

float TextScroller::OffsetAt(float t) const {
  if (t < glideTime) return travel * (1.0f - SmoothOut(t / glideTime));
  t -= glideTime;
  if (t < restTime) return 0.0f;
  t -= restTime;
  const float u = engine::Mathf::Clamp01(t / glideTime);
  return -travel * u * u * u;
}

float TextScroller::OpacityAt(float t) const {
  if (t < glideTime) return engine::Mathf::Clamp01(t / glideTime);
  t -= glideTime + restTime;
  if (t < 0.0f) return 1.0f;
  return 1.0f - engine::Mathf::Clamp01(t / glideTime);
}

void TextScroller::Update() {
  if (text && text->text != shown_) {
    Restart();
  } else {
    phase_ += time().unscaledDeltaTime;
  }
  const float round = 2.0f * glideTime + restTime;
  if (round > 0.0f) phase_ = std::fmod(phase_, round);
  Apply();
}

void TextScroller::Apply() {
  if (target && placed_) target->anchoredPosition.x = restX_ + OffsetAt(phase_);
  if (text) text->color.a = OpacityAt(phase_);
}

}  // namespace kestrabo
