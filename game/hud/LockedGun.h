#pragma once
#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace kestrabo {

// The lock overlay of a gun button: a padlock while the gun is not owned.
class LockedGun : public engine::Component {
 public:
  engine::Image* lockedImage = nullptr;
  engine::Image* unlockedImage = nullptr;

  void Lock(bool lockValue);
};

}  // namespace kestrabo
