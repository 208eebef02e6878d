#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "game/common/ProjectileType.h"
#include "game/economy/Gun.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

class AnimationPlayer;
class LockedGun;
class TemporaryGun;

// A gun button of the HUD: the player takes the gun in hand with it, and it
// shows the gun's shots, whether it is owned, whether it is in hand, how
// much of a machine gun's current shot is used, and an exclamation mark
// when it is out of shots. The gun it shows is itself: the counter belongs
// to the progress record or to the level, the settings to the shooting
// manager.
class UIPowerUpShower : public Gun {
 public:
  LockedGun* myLockedGun = nullptr;  // may be absent
  engine::Transform* ExclamationMark = nullptr;
  engine::Transform* ShowCounter = nullptr;  // holder of the shot counter
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Image* TimeRemMaskShowingImage = nullptr;  // shown while selected
  engine::Image* TimeRemShowingImage = nullptr;      // fill 0..1: used part of a timed shot
  engine::Image* SelectedImage = nullptr;
  engine::Image* GraphicImage = nullptr;
  std::vector<engine::Color> RemTimeGradient;  // colour keys, first to last
  engine::Text* PowerUpCountText = nullptr;
  AnimationPlayer* BuyNewAnim = nullptr;  // plays when a shot is bought or spent
  TemporaryGun* TempGun = nullptr;

  void Awake() override;

  void Initialize(std::shared_ptr<ProjCounter> _projCounter, std::shared_ptr<ProjSets> _SettingsCounter) override;
  void UpdateText() override;
  // Shows or locks the button after its gun was bought or lent; an owned
  // gun hides the button of its temporary partner.
  void UpdateProjectile(Gun* HideBonusPowerUp) override;
  void Select();
  void Deselect();

  engine::Routine TestExclamation() override;
  engine::Routine BuyNewAnimation() override;
  engine::Routine EnabledAnimation();
  engine::Routine DeactivatedAnimation();

  // The fill of the remaining-time image, 0..1.
  void SetTimeFill(float fill) override;

 private:
  void ShowCounterForCount();
};

}  // namespace kestrabo
