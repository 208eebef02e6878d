/*
 * Answers a click on an unowned skin with a fixed notice; unset pointers keep it silent.
 */
#include "game/scene/LockedSkinTap.h"

#include "game/hud/UINewSkinButton.h"
#include "game/hud/UISaveNotice.h"

namespace kestrabo {

void LockedSkinTap::OnPointerClick(const engine::PointerEventData&) {
  if (skin && notice && !skin->Aquired) notice->Show(kWords);
}

}  // namespace kestrabo
