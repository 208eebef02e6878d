#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

class TutorialManager;

// Sits on the slingshot handle and tells the aiming demonstration when a
// finger takes hold of it: the player's own pull ends the demonstration.
// The demonstration's drag is fed straight to the handle, never pressed,
// so only a real finger is seen here.
class TutorialHandleWatch : public engine::Component {
 public:
  TutorialManager* tutorial = nullptr;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
};

}  // namespace kestrabo
