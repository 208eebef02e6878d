#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace kestrabo {

// The skins shop as the rules use it, by skin number: which skins show as
// owned and which one is fired, and the draw of a skin to win. The HUD's
// shop manager is one.
class SkinShop : public engine::Component {
 public:
  virtual void ShowEnabledSkins(const std::vector<int>& indexesList) = 0;
  virtual void SelectSkinByIndex(int SelectedIndex) = 0;
  virtual void ActivateSelectedSkin(int SelectedIndex, bool WithSound) = 0;
  // Draws the skin a purchase wins and gives its number; -1 when every
  // skin is owned. EnableRandomSkin then shows the draw.
  virtual int ChooseRandomSkinNumber() = 0;
  virtual engine::Routine EnableRandomSkin() = 0;
  // A bonus bird's gift: a random locked skin is won at once.
  virtual void GetNewAnimalBonus() = 0;
  // The number of the skin the last draw ended on; -1 before any.
  virtual int LastDrawnSkin() const = 0;
};

}  // namespace kestrabo
