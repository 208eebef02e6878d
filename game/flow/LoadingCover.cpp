#include "game/flow/LoadingCover.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

void LoadingCover::Start() {
  if (sceneCamera) sceneCamera->SetEnabled(false);
}

void LoadingCover::Update() {
  if (fading_) return;
  waited_ += time().unscaledDeltaTime;
  if (waited_ < giveUpAfter && !(ready && ready())) return;
  fading_ = true;
  if (sceneCamera) sceneCamera->SetEnabled(true);
  StartRoutine(FadeOut());
}

engine::Routine LoadingCover::FadeOut() {
  if (group) {
    // Touches go through to the game as soon as it is there.
    group->blocksRaycasts = false;
    co_await tween::AnimateAlpha(*group, fadeTime, 0.0f)->Run();
  }
  gameObject().SetActive(false);
}

}  // namespace kestrabo
