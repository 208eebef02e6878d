#pragma once
#include <cstdint>

namespace kestrabo {

// The prices a gun button carries, in coins.
struct GunButtonConfig {
  int32_t ActivationPrice = 0;  // the gun with its first shot; bought guns only, >= 0
  int32_t AmmoPrice = 0;        // one more shot of the gun in hand, >= 0

  friend bool operator==(const GunButtonConfig&, const GunButtonConfig&) = default;
};

}  // namespace kestrabo
