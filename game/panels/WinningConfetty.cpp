/*
 * Sets off confetti pieces in random order: Awake hides them and copies the list, then the routine
 * from Start draws from the copy until it is empty and destroys the object.
 */
#include "game/panels/WinningConfetty.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"

namespace kestrabo {

void WinningConfetty::Awake() {
  random_.InitState(seed ^ static_cast<uint32_t>(runtime().time().frameCount));
  for (engine::SceneObject* piece : ConfettyGroup)
    if (piece) piece->SetActive(false);
  ConfettyGroupClone = ConfettyGroup;
}

void WinningConfetty::Start() {
  StartRoutine(GoOff());
}

engine::Routine WinningConfetty::GoOff() {
  for (size_t i = 0; i < ConfettyGroup.size(); ++i) {
    // Needs Range to leave out its upper bound: with 3 pieces left, pick must be 0, 1 or 2. A null
    // piece still takes its turn and its gap.
    const auto pick = static_cast<size_t>(random_.Range(0, static_cast<int>(ConfettyGroupClone.size())));
    if (ConfettyGroupClone[pick]) ConfettyGroupClone[pick]->SetActive(true);
    co_await engine::Seconds{random_.Range(0.1f, 0.3f)};
    ConfettyGroupClone.erase(ConfettyGroupClone.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  co_await engine::Seconds{5.0};
  scene().Destroy(gameObject());
}

}  // namespace kestrabo
