#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace kestrabo {

// A coin display: a number that counts to each new amount. An amount too
// wide for its place is set smaller, so it never runs under the coin.
class UIMoneyDisplay : public engine::Component {
 public:
  engine::RectTransform* RectTrans = nullptr;  // reward panels scale it
  engine::Text* moneyText = nullptr;
  float maxFontSize = 0.0f;  // the amount's letter size when it fits; 0: never resized
  // The count under way, so a newer one replaces it instead of both
  // writing the text in turn.
  engine::RoutineHandle Counting;

  // Counts from OldMoney to NewMoney over 1 s of real time, whole numbers only.
  engine::Routine AnimateMoney(int OldMoney, int NewMoney);
  // The amount at once.
  void SetMoney(int money);

  void LateUpdate() override;

 private:
  std::string fitted_;  // the text the letter size was last chosen for
};

}  // namespace kestrabo
