#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace kestrabo {

// The loading card laid over the game scene while it makes its first
// level, so that the player goes from the card straight to a standing
// animal: no empty frame, no empty progress bar. Once `ready` holds it
// fades out in `fadeTime` and switches itself off.
class LoadingCover : public engine::Component {
 public:
  engine::CanvasGroup* group = nullptr;  // the card's opacity and input
  std::function<bool()> ready;
  float fadeTime = 0.25f;  // real seconds
  // A start-up that never gets ready is shown rather than hidden for ever.
  float giveUpAfter = 10.0f;  // real seconds
  // The camera of the scene under the card: nothing of it shows through
  // the whole card, so it draws nothing until the card begins to fade.
  // A start-up's frames then cost the card alone.
  engine::Component* sceneCamera = nullptr;

  void Start() override;
  void Update() override;

 private:
  engine::Routine FadeOut();
  bool fading_ = false;
  float waited_ = 0.0f;
};

}  // namespace kestrabo
