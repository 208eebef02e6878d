#pragma once
#include "engine/core/Component.h"

namespace engine {
class LayoutGroup;
}

namespace kestrabo {

// Rebuilds a layout group's layout every frame while UpdateMe is set, for
// contents whose sizes change under it (a text that grows as it counts).
class LayoutGroupUpdater : public engine::Component {
 public:
  engine::LayoutGroup* myLayoutGroup = nullptr;
  bool UpdateMe = false;

  void Update() override;
};

}  // namespace kestrabo
