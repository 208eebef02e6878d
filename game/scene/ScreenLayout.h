#pragma once
#include <string>

namespace kestrabo {

class ObjectConstructor;
class TutorialManager;
class UIDrag;
class UIManager;

// Where the game's controls and its model stand on the screen, as JSON in
// drawable pixels from the bottom-left (the engine's pointer coordinates):
// what a driver that touches the screen as a player does needs to find
// them (the browser test). `screen` is the drawable size; `handle` the
// slingshot handle's centre; `ok` the centre of the demonstration card's
// button while it takes touches, else null; `pullable` whether the handle
// takes a pull now; `model` the standing voxels'
// box [x0, y0, x1, y1] and `rows`, from its bottom up, each row's leftmost
// and rightmost standing voxel ([] where none stands); `aim` the aim
// point while the handle is pulled, else null, with `onModel` whether the
// aim ray meets it; `birds` the birds in flight.
class ScreenLayout {
 public:
  static constexpr int kRows = 24;

  static std::string Describe(const UIDrag* aim, const UIManager* ui, const TutorialManager* tutorial,
                              const ObjectConstructor* model);
};

}  // namespace kestrabo
