#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

// Marks the badge of a gun lent by a bonus bird; a gun button may point at it.
class TemporaryGun : public engine::Component {};

}  // namespace kestrabo
