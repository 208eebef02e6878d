#pragma once
#include <cstdint>
#include <vector>

namespace kestrabo {

// The authored lists of the difficulty and price table.
struct DifficultyConfig {
  // The next skin's price by the number of skins owned; at least 9 entries.
  std::vector<int32_t> SkinPrices{1500, 1500, 2500, 4000, 6000, 8500, 11500, 15000, 19000};
  // The next gun's price by the number of guns owned; one entry per count
  // from none to all four guns, so at least 5.
  std::vector<int32_t> GunPrices{2000, 3800, 6500, 10000, 10000};
  // The coins of successive free-money advertisements; at least 1.
  std::vector<int32_t> AdPrices{400, 600, 900, 1300, 1800, 2400};
  // The multipliers offered for watching an advertisement; each 1..100.
  std::vector<int32_t> AdMultiplyers{2, 2, 3, 3, 4, 5};
  int32_t CurrentAdCounter = 0;  // start position in AdPrices

  friend bool operator==(const DifficultyConfig&, const DifficultyConfig&) = default;
};

}  // namespace kestrabo
