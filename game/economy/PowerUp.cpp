/*
 * Overwrites the record's name for three power-up types at start and shows it; other types return
 * early, leaving record and label text untouched.
 */
#include "game/economy/PowerUp.h"

#include "engine/ui/Text.h"

namespace kestrabo {

void PowerUp::Start() {
  const char* label = nullptr;
  switch (powerUpValues->powerUpType) {
    case PowerUpType::IdleMoney:
      label = "Idle Money";
      break;
    case PowerUpType::Power:
      label = "Power";
      break;
    case PowerUpType::Size:
      label = "Size";
      break;
    default:
      return;
  }
  powerUpValues->name = label;
  if (NameText) NameText->text = powerUpValues->name;
}

}  // namespace kestrabo
