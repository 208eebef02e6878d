#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

// For events placed in animation clips: the clip's end removes or hides
// the object it plays on.
class DeactivateByAnimEvent : public engine::Component {
 public:
  void Deactivate();
  void DeactivateNotDestroy();
};

}  // namespace kestrabo
