#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {

class Renderer;

// Text in the 3D world (the floating "+40" over a falling part). It turns
// to face the camera and keeps its world size; `anchor` says which point of
// the text block sits at the object's position.
class TextMesh : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float characterSize = 0.5f;  // world height of one line
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool outline = true;
  Color outlineColor{0.15f, 0.1f, 0.2f, 1.0f};
  bool faceCamera = true;  // otherwise it lies in the object's XY plane

  void SetText(const std::string& value) { text = value; }

  void OnEnable() override;
  void OnDisable() override;
  ~TextMesh() override;

 private:
  friend class Renderer;
  Renderer* registeredWith_ = nullptr;
  int slot_ = -1;
};

}  // namespace engine
