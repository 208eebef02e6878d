#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
class Text;
}

namespace kestrabo {

// A stand-alone countdown text, "2:05", that fades out and in through its
// last half minute. Started by TestTimer alone.
class UITimer : public engine::Component {
 public:
  engine::Text* CountDownText = nullptr;
  float Timer = 0.0f;  // seconds remaining
  float BlinkingSpeed = 1.0f;
  bool TestTimer = false;  // one-shot start request
  int Minutes = 3;
  int Seconds = 30;

  // Counts down by game time to zero, where it stops.
  engine::Routine StartTimer(int minutes, int seconds);
  // Sets the text's opacity for `elapsedTime` of blinking, keeping its colour.
  void TextBlinking(float elapsedTime);
  // From Timer (the argument is not used): whole minutes, then seconds in two digits.
  std::string TimeString(float timer) const;
  void Update() override;

  // A blinking text's opacity: 1 at 0, out to 0 at 1 and back at 2, again and again.
  static float BlinkOpacity(float elapsedTime);
  // Blinking starts at this many seconds remaining.
  static constexpr float kBlinkFrom = 30.0f;

 private:
  engine::RoutineHandle running_;
};

}  // namespace kestrabo
