#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TextMesh;
}

namespace kestrabo {

// Sets a 3D text label: the floating "+40" over a falling part or a hit bird.
class SetText : public engine::Component {
 public:
  engine::TextMesh* thisTextMesh = nullptr;  // on the same object when not wired

  void Awake() override;
  void ShowText(const std::string& myText);
};

}  // namespace kestrabo
