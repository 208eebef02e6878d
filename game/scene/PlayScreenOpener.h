#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

class UIManager;

// Brings in the gameplay group of the interface (coins, power-ups) once
// the scene has started: the UI manager hides it at creation, and the
// game screen is the one the game opens on.
class PlayScreenOpener : public engine::Component {
 public:
  UIManager* myUIManager = nullptr;

  void Start() override;
};

}  // namespace kestrabo
