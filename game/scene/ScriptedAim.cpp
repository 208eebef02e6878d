/*
 * Plays the slingshot through pointer events in an endless routine. Each round waits until the
 * driver's model stands and the aim panel is at full scale, then presses, drags, holds and
 * releases, taking the next pull from the list and starting over after the last.
 */
#include "game/scene/ScriptedAim.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/RangeDriver.h"

namespace kestrabo {

using engine::Vector2;

void ScriptedAim::Start() {
  if (runtime().hasEventSystem() && handle && aimPanel && !pulls.empty()) StartRoutine(Play());
}

engine::Routine ScriptedAim::Play() {
  engine::EventSystem& events = runtime().eventSystem();
  constexpr int kFinger = 7;
  for (size_t round = 0;; ++round) {
    // Wait for the model and for the aim panel to come up for the next shot.
    while (!driver->modelReady || aimPanel->localScale().x < 1.0f) co_await engine::NextFrame{};
    co_await engine::Seconds{0.3};
    auto* rect = handle->gameObject().GetComponent<engine::RectTransform>();
    // Read anew each round, so the press lands where the handle is now.
    const Vector2 start = rect ? rect->screenRect().center() : Vector2(handle->position());
    const Vector2 pull = pulls[round % pulls.size()];
    events.PointerDown(kFinger, start);
    co_await engine::NextFrame{};
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
      // Moves are measured from the press point, not from the last move: for the pull (-70, -110),
      // step 10 is at (-35, -55) and step 20 at the full pull.
      events.PointerMove(kFinger, start + pull * (float(i) / float(steps)));
      co_await engine::Seconds{pullSeconds / steps};
    }
    co_await engine::Seconds{holdSeconds};
    events.PointerUp(kFinger, start + pull);
    co_await engine::Seconds{restSeconds};
  }
}

}  // namespace kestrabo
