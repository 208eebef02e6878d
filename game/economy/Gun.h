#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/common/ProjectileType.h"

namespace kestrabo {

class ProjCounter;
class ProjSets;

// One gun of the game's rules: its kind, its prices, its ammunition counter
// (the progress record's for an owned gun, its own for a lent or a level
// gun) and its settings. The rules tell it of every change they make; what
// it then shows is its display's business (the HUD's gun button is a Gun),
// and a gun without a display shows nothing.
class Gun : public engine::Component {
 public:
  int32_t ActivationPrice = 0;  // coins for the gun with its first shot
  int32_t AmmoPrice = 0;        // coins for one more shot
  ProjectileType ProjType = ProjectileType::Normal;
  bool IsTemporary = false;  // lent by a bonus bird
  // The gun's own counter until Initialize hands it the record's.
  std::shared_ptr<ProjCounter> projCounter;
  std::shared_ptr<ProjSets> Settings;

  Gun();
  ~Gun() override;

  // Takes the counter and the settings the gun uses from now on.
  virtual void Initialize(std::shared_ptr<ProjCounter> _projCounter, std::shared_ptr<ProjSets> _SettingsCounter);

  // --- what a display shows; nothing here ---

  // The shots left.
  virtual void UpdateText() {}
  // The gun was bought, lent or taken away; an owned gun hides its
  // temporary partner.
  virtual void UpdateProjectile(Gun* HideBonusPowerUp);
  // How much of a timed shot is used, 0..1.
  virtual void SetTimeFill(float fill);
  // The out-of-shots mark; a shot bought or spent.
  virtual engine::Routine TestExclamation();
  virtual engine::Routine BuyNewAnimation();
};

}  // namespace kestrabo
