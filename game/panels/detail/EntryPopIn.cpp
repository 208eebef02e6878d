/*
 * Builds the scale tweens of a screen's entries once and rewinds the same tweens into a new list
 * for each showing.
 */
#include "game/panels/detail/EntryPopIn.h"

#include "engine/ui/RectTransform.h"
#include "game/tween/AnimateList.h"
#include "game/tween/AnimateVector.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo::detail {

std::vector<std::shared_ptr<Animate>> EntryPopIn::Build(const std::vector<engine::RectTransform*>& entries,
                                                        float inTime) {
  std::vector<std::shared_ptr<Animate>> all;
  for (engine::RectTransform* entry : entries) {
    // Null entries are skipped, so the result can be shorter than the input and its indexes need
    // not match.
    if (!entry) continue;
    auto grow = tween::AnimateLocalScale(*entry, inTime, engine::Vector3(1.0f));
    grow->From(engine::Vector3(0.0f)).Ease(Ease::Out, With::Back);
    all.push_back(grow);
  }
  return all;
}

// Only prepares the list; the caller has to run it. The tweens are shared with the list, not
// copied, and none may be null.
std::shared_ptr<AnimateList> EntryPopIn::Restart(engine::Component& host,
                                                 const std::vector<std::shared_ptr<Animate>>& all, float spacing) {
  for (const auto& a : all) a->ResetToStart();
  auto list = std::make_shared<AnimateList>(engine::Ref<engine::Component>(&host), ListPlaybackType::RunAtOnce, all);
  list->WaitInBetween(spacing);
  return list;
}

}  // namespace kestrabo::detail
