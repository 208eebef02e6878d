#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "game/common/ProjectileType.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

class AnimationPlayer;
class LockedGun;
class ProjCounter;
class ProjSets;
class TemporaryGun;

// A gun button of the HUD: the player takes the gun in hand with it, and it
// shows the gun's shots, whether it is owned, whether it is in hand, how
// much of a machine gun's current shot is used, and an exclamation mark
// when it is out of shots. It keeps no game state of its own: the counter
// belongs to the progress record or to the level, the settings to the
// shooting manager.
class UIPowerUpShower : public engine::Component {
 public:
  LockedGun* myLockedGun = nullptr;  // may be absent
  int32_t ActivationPrice = 0;       // coins for the gun with its first shot
  int32_t AmmoPrice = 0;             // coins for one more shot
  ProjectileType ProjType = ProjectileType::Normal;
  bool IsTemporary = false;  // lent by a bonus bird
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
  // The button's own counter until Initialize hands it the record's.
  std::shared_ptr<ProjCounter> projCounter;
  std::shared_ptr<ProjSets> Settings;

  UIPowerUpShower();
  ~UIPowerUpShower() override;

  void Awake() override;

  void Initialize(std::shared_ptr<ProjCounter> _projCounter, std::shared_ptr<ProjSets> _SettingsCounter);
  void UpdateText();
  // Shows or locks the button after its gun was bought or lent; an owned
  // gun hides the button of its temporary partner.
  void UpdateProjectile(UIPowerUpShower* HideBonusPowerUp);
  void Select();
  void Deselect();

  engine::Routine TestExclamation();
  engine::Routine BuyNewAnimation();
  engine::Routine EnabledAnimation();
  engine::Routine DeactivatedAnimation();

  // The fill of the remaining-time image, 0..1.
  void SetTimeFill(float fill);

 private:
  void ShowCounterForCount();
};

}  // namespace kestrabo
