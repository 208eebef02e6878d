/*
 * While UpdateMe is set, switches the group off and on and then rebuilds its rectangle at once, so
 * the frame has the new layout.
 */
#include "game/panels/LayoutGroupUpdater.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace kestrabo {

void LayoutGroupUpdater::Update() {
  if (!UpdateMe || !myLayoutGroup) return;
  myLayoutGroup->SetEnabled(false);
  myLayoutGroup->SetEnabled(true);
  if (auto* rect = myLayoutGroup->GetComponent<engine::RectTransform>())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace kestrabo
