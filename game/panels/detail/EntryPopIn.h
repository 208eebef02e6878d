#pragma once
#include <memory>
#include <vector>

namespace engine {
class Component;
class RectTransform;
}  // namespace engine

namespace kestrabo {
class Animate;
class AnimateList;
}  // namespace kestrabo

namespace kestrabo::detail {

// The entries of a screen growing in one after another, each overshooting
// before it settles at full size.
struct EntryPopIn {
  // One scale tween from nothing to full size per entry, in order.
  static std::vector<std::shared_ptr<Animate>> Build(const std::vector<engine::RectTransform*>& entries, float inTime);
  // Every entry back at scale 0, and a new list hosted by `host` that
  // starts them `spacing` real seconds apart.
  static std::shared_ptr<AnimateList> Restart(engine::Component& host, const std::vector<std::shared_ptr<Animate>>& all,
                                              float spacing);
};

}  // namespace kestrabo::detail
