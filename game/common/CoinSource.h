#pragma once

namespace kestrabo {

// Where a change of the player's coins comes from, for the run's record.
enum class CoinSource : unsigned char {
  Purchase,  // spent (a negative change): ammunition, guns, the shop
  LevelWin,  // the money panel after a won level, plain or multiplied
  Idle,      // the money panel for the time away
  Ads,       // the free-coins power-up
  Bonus,     // cut-off parts and collapses
  Birds,     // bird rewards
};

}  // namespace kestrabo
