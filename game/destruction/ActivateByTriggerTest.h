#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

class DestroyManager;

// A trigger that sets every voxel entering it into fake motion.
class ActivateByTriggerTest : public engine::Component {
 public:
  DestroyManager* DestoryManager = nullptr;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace kestrabo
