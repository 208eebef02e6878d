#include "game/hud/ShopManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "game/audio/SoundManager.h"
#include "game/hud/UINewSkinButton.h"
#include "game/shooting/Animal.h"
#include "game/shooting/ProjectileController.h"
#include "game/shooting/ShootingManager.h"

namespace kestrabo {

engine::Ref<ShopManager>& ShopManager::instance(engine::Runtime& runtime) {
  return runtime.state().Get<engine::Ref<ShopManager>>();
}

// Each game scene has its own shop, wired to that scene's buttons: a reload
// destroys the old one with its scene, so the new one takes its place.
void ShopManager::Awake() {
  engine::Ref<ShopManager>& registered = instance(runtime());
  if (registered && registered.get() != this) {
    scene().Destroy(gameObject());
    return;
  }
  registered = this;
}

void ShopManager::OnDestroy() {
  engine::Ref<ShopManager>& registered = instance(runtime());
  // A duplicate turned away in Awake is destroyed too, and must not clear the entry of the shop
  // that stays registered.
  if (registered.get() == this) registered.reset();
}

// The list replaces what was shown before: a button it does not name ends up disabled, and a
// number outside the row is skipped.
void ShopManager::ShowEnabledSkins(const std::vector<int>& indexesList) {
  for (UINewSkinButton* b : BulletSkins)
    if (b) b->EnableSkin(false);
  for (int i : indexesList)
    if (i >= 0 && static_cast<size_t>(i) < BulletSkins.size() && BulletSkins[i]) BulletSkins[i]->EnableSkin(true);
}

// A number with no button, such as the -1 from IndexOf, clears the frame and selects nothing.
void ShopManager::SelectSkinByIndex(int SelectedIndex) {
  for (UINewSkinButton* b : BulletSkins)
    if (b) b->SelectSkin(false);
  if (SelectedIndex >= 0 && static_cast<size_t>(SelectedIndex) < BulletSkins.size() && BulletSkins[SelectedIndex])
    BulletSkins[SelectedIndex]->SelectSkin(true);
}

void ShopManager::ActivateSelectedSkin(int SelectedIndex, bool WithSound) {
  // A stored number from an older or damaged record names no button.
  if (SelectedIndex < 0 || static_cast<size_t>(SelectedIndex) >= BulletSkins.size() || !BulletSkins[SelectedIndex])
    return;
  if (ShootMgr) ShootMgr->CurrentAnimalType = BulletSkins[SelectedIndex]->Animaltype;
  if (!WithSound) return;
  SoundManager* sound = SoundManager::instance(runtime()).get();
  ProjectileController* projectile = sound ? sound->ProjectileAnimalSound.get() : nullptr;
  // The same number indexes a second list, the projectile's animals, which can be shorter than the
  // row of buttons, so it is checked again.
  if (projectile && static_cast<size_t>(SelectedIndex) < projectile->AllAnimalsToShoot.size())
    sound->PlayRandomSoundFX(projectile->AllAnimalsToShoot[SelectedIndex]->IdleSound, 1.0f);
}

std::vector<UINewSkinButton*> ShopManager::ShuffleList(const std::vector<UINewSkinButton*>& GenericList,
                                                       engine::Random& random) {
  std::vector<std::pair<int, UINewSkinButton*>> keyed;
  keyed.reserve(GenericList.size());
  // Each key is drawn once, before sorting, because a comparison that drew new numbers would give
  // the sort no consistent order. Buttons A, B, C with keys 40, 7, 40 come out as B, A, C.
  for (UINewSkinButton* b : GenericList) keyed.emplace_back(random.Range(0, 100), b);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UINewSkinButton*> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

std::vector<UINewSkinButton*> ShopManager::LockedSkins() const {
  std::vector<UINewSkinButton*> locked;
  for (UINewSkinButton* b : BulletSkins)
    if (b && !b->Aquired) locked.push_back(b);
  return locked;
}

int ShopManager::IndexOf(const UINewSkinButton* button) const {
  const auto it = std::find(BulletSkins.begin(), BulletSkins.end(), button);
  return it == BulletSkins.end() ? -1 : static_cast<int>(it - BulletSkins.begin());
}

int ShopManager::ChooseRandomSkinNumber() {
  const UINewSkinButton* won = ChooseRandomSkin();
  return won ? IndexOf(won) : -1;
}

int ShopManager::LastDrawnSkin() const {
  return NotEnabledButtonsGroup.empty() ? -1 : IndexOf(NotEnabledButtonsGroup.back());
}

float ShopManager::ShufflePause(int i, int n) const {
  constexpr float kLongest = 0.3f;
  constexpr float kShortest = 0.05f;
  const float t = n > 0 ? float(i) / float(n) : 0.0f;
  // With 4 skins locked there are 12 steps, so step 6 reads the curve at 0.5; a value of 0.5 there
  // gives 0.15 s, and a value of 0 is raised to 0.05 s.
  return std::clamp(RandomSkinShufflingAnim.Evaluate(t) * kLongest, kShortest, kLongest);
}

void ShopManager::Win(UINewSkinButton& won) {
  won.EnableSkin(true);
  SelectSkinByIndex(IndexOf(&won));
}

UINewSkinButton* ShopManager::ChooseRandomSkin() {
  const std::vector<UINewSkinButton*> candidates = LockedSkins();
  if (candidates.empty()) return nullptr;
  engine::Random& random = runtime().random();
  NotEnabledButtonsGroup.clear();
  for (int pass = 0; pass < 3; ++pass) {
    const std::vector<UINewSkinButton*> order = ShuffleList(candidates, random);
    NotEnabledButtonsGroup.insert(NotEnabledButtonsGroup.end(), order.begin(), order.end());
  }
  return NotEnabledButtonsGroup.back();
}

engine::Routine ShopManager::EnableRandomSkin() {
  // The skin is already won and saved: a bird's gift meanwhile must not
  // change what this walk shows.
  const std::vector<UINewSkinButton*> walk = NotEnabledButtonsGroup;
  if (walk.empty()) co_return;
  const int n = static_cast<int>(walk.size());
  for (int i = 0; i < n; ++i) {
    co_await engine::RealSeconds{ShufflePause(i, n)};
    SelectSkinByIndex(IndexOf(walk[i]));
    co_await engine::NextFrame{};
  }
  UINewSkinButton* won = walk.back();
  Win(*won);
  co_await engine::NextFrame{};
  ActivateSelectedSkin(IndexOf(won), true);
  co_await engine::NextFrame{};
}

void ShopManager::GetNewAnimalBonus() {
  const std::vector<UINewSkinButton*> candidates = LockedSkins();
  if (candidates.empty()) return;
  NotEnabledButtonsGroup = ShuffleList(candidates, runtime().random());
  UINewSkinButton* won = NotEnabledButtonsGroup.back();
  Win(*won);
  ActivateSelectedSkin(IndexOf(won), true);
}

}  // namespace kestrabo
