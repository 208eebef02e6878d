#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routine/Routine.h"
#include "game/economy/SkinShop.h"

namespace engine {
class Random;
class Runtime;
}  // namespace engine

namespace kestrabo {

class ShootingManager;
class UINewSkinButton;

// The skins shop: shows which skins are owned and which one is fired, tells
// the shooting manager the animal to launch and wins new skins, either at
// once (a bonus bird) or after a shuffle of the frame over the locked ones.
class ShopManager : public SkinShop {
 public:
  engine::AnimationCurve RandomSkinShufflingAnim;        // shapes the shuffle's pauses, 0..1
  std::vector<UINewSkinButton*> BulletSkins;             // by skin number
  std::vector<UINewSkinButton*> NotEnabledButtonsGroup;  // the last shuffle; its last entry was won
  ShootingManager* ShootMgr = nullptr;

  // The live shop of the runtime; none while no game scene stands.
  static engine::Ref<ShopManager>& instance(engine::Runtime& runtime);

  void Awake() override;
  void OnDestroy() override;

  void ShowEnabledSkins(const std::vector<int>& indexesList) override;
  void SelectSkinByIndex(int SelectedIndex) override;
  void ActivateSelectedSkin(int SelectedIndex, bool WithSound) override;
  // A new list of the elements ordered by one random key from 0 to 99 each;
  // equal keys keep their order.
  static std::vector<UINewSkinButton*> ShuffleList(const std::vector<UINewSkinButton*>& GenericList,
                                                   engine::Random& random);
  // Draws the skin a purchase wins: three shuffled passes over the locked
  // skins into NotEnabledButtonsGroup, whose last entry is the one won.
  // None when every skin is owned.
  UINewSkinButton* ChooseRandomSkin();
  int ChooseRandomSkinNumber() override;
  // Shows the drawn shuffle: the frame walks NotEnabledButtonsGroup on real
  // time (the shop pauses the game) and settles on the skin won.
  engine::Routine EnableRandomSkin() override;
  // A bonus bird's gift: a random locked skin is won at once.
  void GetNewAnimalBonus() override;
  // The pause before shuffle step i of n: the curve at i / n of 0.3 s, at
  // least 0.05 s.
  float ShufflePause(int i, int n) const;
  int IndexOf(const UINewSkinButton* button) const;
  int LastDrawnSkin() const override;

 private:
  std::vector<UINewSkinButton*> LockedSkins() const;
  void Win(UINewSkinButton& won);
};

}  // namespace kestrabo
