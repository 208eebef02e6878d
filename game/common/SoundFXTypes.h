#pragma once

namespace kestrabo {

// The sound effects the sound manager plays by number. The numbers are not
// the order of the manager's pools (RumblingSound is 11 but the sixth pool).
enum class SoundFXTypes : int {
  TapToAim = 0,
  TapToAimMissed = 1,
  BallFalling = 2,
  BallHittingWall = 3,
  BreakingSound = 4,
  ItemBuying = 5,
  Fireworks = 6,
  IconClicking = 7,
  MovingPanelSOund = 8,
  WinningSound = 9,
  LoosingSound = 10,
  RumblingSound = 11,
  BuyIngAmmo = 12,
  NoAmmo = 13,
  GetMoney = 14,
  GetStar = 15,
};

}  // namespace kestrabo
