#include "game/flow/LoadingIntro.h"

#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "game/flow/GameStarter.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

void LoadingIntro::Start() {
  // Loading starts at once: the intro is no reason to keep the player waiting.
  if (starter) starter->StartNewScene();
  StartRoutine(Play());
}

engine::Routine LoadingIntro::Play() {
  if (!title) co_return;
  title->SetLocalScale(engine::Vector3(0.0f));
  auto grow = tween::AnimateLocalScale(*title, introTime, engine::Vector3(1.0f));
  grow->Ease(Ease::Out, With::Back);
  co_await grow->Run();
}

}  // namespace kestrabo
