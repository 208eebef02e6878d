#include "game/autoplay/AutoShopper.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/BotFinger.h"
#include "game/economy/PowerUp.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/hud/UINewSkinButton.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/ShootingManager.h"

namespace kestrabo {

namespace {
constexpr int kFinger = 8;        // its own pointer, apart from the aiming finger's
constexpr int kSlideFrames = 50;  // the screens slide in well within this
constexpr int kMostPurchasesPerVisit = 60;
constexpr int64_t kRichPurse = 100;  // times the dearest upgrade on offer
}  // namespace

void AutoShopper::Awake() {
  random_.InitState(seed ^ 0x5B0FFEEu);
}

engine::EventSystem& AutoShopper::events() {
  return runtime().eventSystem();
}

BotFinger AutoShopper::touch() {
  return BotFinger(runtime().input(), kFinger);
}

engine::Routine AutoShopper::Wait(int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}

bool AutoShopper::Tap(engine::Button* button) {
  if (!button || !button->IsInteractable()) return false;
  auto* rect = button->GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const engine::Vector2 at = rect->screenRect().center();
  // Only a button that is really on top under the finger is tapped.
  engine::RaycastResult hit = events().Raycast(at);
  if (!hit.isValid() || !hit.gameObject ||
      engine::EventSystem::GetEventHandler(hit.gameObject,
                                           engine::EventSystem::HandlerBit(engine::EventSystem::Event::PointerClick)) !=
          &button->gameObject())
    return false;
  touch().Tap(at);
  ++taps;
  return true;
}

engine::Routine AutoShopper::MaybeShop() {
  if (!saveLoad || !saveLoad->LastSavedData || !ui) co_return;
  const int level = saveLoad->LastSavedData->GameLevel;
  if (level == lastLevel_) co_return;
  lastLevel_ = level;
  if (random_.Range(0.0f, 1.0f) >= visitChance) co_return;
  co_await Visit();
}

engine::Routine AutoShopper::Visit() {
  if (!Tap(shopButton)) co_return;
  ++visits;
  co_await Wait(kSlideFrames);
  for (int bought = 0; bought < kMostPurchasesPerVisit; ++bought) {
    const int money = saveLoad->LastSavedData ? saveLoad->LastSavedData->Money : 0;
    std::vector<PowerUp*> offered;
    for (PowerUp* p : powerUps)
      if (p && p->UIBuyMoreButton && p->UIBuyMoreButton->IsInteractable() && ui->IsPowerUpAvailable(p, money))
        offered.push_back(p);
    if (bought >= purchasesPerVisit) {
      // A purse far beyond their prices goes on with the upgrades, as a
      // rich player does.
      int64_t dearest = 0;
      std::erase_if(offered, [&](PowerUp* p) {
        const PowerUpType kind = p->powerUpValues->powerUpType;
        const bool upgrade = kind == PowerUpType::Power || kind == PowerUpType::Size || kind == PowerUpType::IdleMoney;
        if (upgrade) dearest = std::max<int64_t>(dearest, p->powerUpValues->NextPrice);
        return !upgrade;
      });
      if (money < kRichPurse * dearest) break;
    }
    if (offered.empty()) break;
    PowerUp* pick = offered[static_cast<size_t>(random_.Range(0, static_cast<int>(offered.size())))];
    const size_t skinsBefore = saveLoad->LastSavedData->CollectedSkins.size();
    if (!Tap(pick->UIBuyMoreButton)) break;
    co_await Wait(40);
    // A skin is won after its shuffle; the next tap waits until it is recorded.
    if (pick->powerUpValues->powerUpType == PowerUpType::CustomSkin)
      for (int i = 0;
           i < 600 && saveLoad->LastSavedData && saveLoad->LastSavedData->CollectedSkins.size() == skinsBefore; ++i)
        co_await engine::NextFrame{};
    co_await Wait(10);
  }
  // Now and then another of its skins.
  std::vector<UINewSkinButton*> owned;
  for (UINewSkinButton* s : skins)
    if (s && s->Aquired && s->Button && s->Button->IsInteractable()) owned.push_back(s);
  if (owned.size() > 1 && random_.Range(0.0f, 1.0f) < 0.5f) {
    Tap(owned[static_cast<size_t>(random_.Range(0, static_cast<int>(owned.size())))]->Button);
    co_await Wait(5);
  }
  // Back to the game. Something may lie over the back button for a moment
  // (a coin burst, a panel coming in), so the tap is tried again until the
  // gameplay screen is back.
  for (int tries = 0; tries < 30 && ui->CurrentPanel() != 1; ++tries) {
    Tap(shopBack);
    co_await Wait(kSlideFrames);
  }
  // A shot of the gun in hand, when it has a price and the coins reach it.
  Gun* gun = shooting ? shooting->CurProjectileType : nullptr;
  if (buyAmmo && gun && gun->ProjType != ProjectileType::Normal && !gun->IsTemporary && saveLoad->LastSavedData &&
      saveLoad->LastSavedData->Money >= gun->AmmoPrice) {
    Tap(buyAmmo->myButton);
    co_await Wait(5);
  }
}

}  // namespace kestrabo
