#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace kestrabo {

// Gives every mesh renderer of its object and of all its children a
// material drawn at random from MAterialList: once when it first runs, and
// again whenever ChangeVertexColorX is called.
class VertexColorRandomizer : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Material>> MAterialList;

  void Start() override;
  void ChangeVertexColorX();
};

}  // namespace kestrabo
