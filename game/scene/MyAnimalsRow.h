#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace kestrabo {

// The viewer's "my animals" row: the player's own models by name, the one
// on show picked out, so a player sees their files became animals of the
// game and which number of the viewer shows each.
class MyAnimalsRow {
 public:
  // Shows at most this many names; the rest are counted.
  static constexpr int kMaxShown = 4;

  // `shown` is the index into `names` of the model on show, -1 for none.
  static void Build(engine::Scene& scene, const std::vector<std::string>& names, int shown);
};

}  // namespace kestrabo
