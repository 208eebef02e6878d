/*
 * Runs a countdown as a routine: Update turns the one-shot flag into a start, and StartTimer then
 * takes game time off Timer frame by frame, writes it out through TimeString and, near the end,
 * drives the opacity.
 */
#include "game/hud/UITimer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace kestrabo {

float UITimer::BlinkOpacity(float elapsedTime) {
  return engine::Mathf::Lerp(1.0f, 0.0f, engine::Mathf::PingPong(elapsedTime, 1.0f));
}

engine::Routine UITimer::StartTimer(int minutes, int seconds) {
  Timer = static_cast<float>(minutes * 60 + seconds);
  float blinkTime = 0.0f;
  for (;;) {
    // Tested before the next step is taken, so a step that crosses zero is still drawn once as
    // 0:00, and Timer then ends at exactly 0 instead of slightly below.
    if (Timer < 0.0f) {
      Timer = 0.0f;
      if (CountDownText) CountDownText->text = TimeString(Timer);
      co_return;
    }
    Timer -= time().deltaTime;
    co_await engine::NextFrame{};
    if (CountDownText) CountDownText->text = TimeString(Timer);
    if (Timer <= kBlinkFrom) {
      blinkTime += time().deltaTime * BlinkingSpeed;
      TextBlinking(blinkTime);
    }
  }
}

void UITimer::TextBlinking(float elapsedTime) {
  if (CountDownText) CountDownText->color.a = BlinkOpacity(elapsedTime);
}

std::string UITimer::TimeString(float /*timer*/) const {
  // Below zero (the last frame's overshoot) the clock shows zero.
  const float t = Timer > 0.0f ? Timer : 0.0f;
  // With Timer at 125.9 this gives 2 minutes and 5 seconds, shown as 2:05; the fraction is
  // dropped.
  const float minutes = std::floor(t / 60.0f);
  const float seconds = std::floor(t - minutes * 60.0f);
  return fmt::format("{}:{:02}", static_cast<long long>(minutes), static_cast<long long>(seconds));
}

void UITimer::Update() {
  if (!TestTimer) return;
  TestTimer = false;
  // A new request starts the count afresh rather than running two at once.
  if (running_) StopRoutine(running_);
  running_ = StartRoutine(StartTimer(Minutes, Seconds));
}

}  // namespace kestrabo
