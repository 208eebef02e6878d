/*
 * Slides one container to bring one of three screens into view, with Activated marking the current
 * one. LayoutPanels turns the container's width into a stored position per screen and MovePanel
 * animates to it, so a layout has to come before the first slide. The listener added in Awake
 * repeats the layout on size changes.
 */
#include "game/panels/UIGlobalPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/panels/UIPanelState.h"
#include "game/tween/AnimateVector.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

using engine::Vector3;

void UIGlobalPanel::Awake() {
  if (!PanelUIGlobal) return;
  resizeListener_ = PanelUIGlobal->onDimensionsChanged.AddListener([this] { LayoutPanels(); });
}

void UIGlobalPanel::OnDestroy() {
  if (PanelUIGlobal && resizeListener_ >= 0) PanelUIGlobal->onDimensionsChanged.RemoveListener(resizeListener_);
  resizeListener_ = -1;
}

void UIGlobalPanel::LayoutPanels() {
  if (!PanelUIGlobal || AllGlobalPanles.size() < 3) return;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*PanelUIGlobal);
  const float w = PanelUIGlobal->rect().width;
  // The container moves opposite to the screen it shows: at a width of 1080 the shop needs +1080
  // and the settings -1080.
  const Vector3 positions[3] = {Vector3(w, 0.0f, 0.0f), Vector3(0.0f), Vector3(-w, 0.0f, 0.0f)};
  for (size_t i = 0; i < 3; ++i)
    if (AllGlobalPanles[i]) AllGlobalPanles[i]->PanelPosition = positions[i];
  for (UIPanelState* screen : AllGlobalPanles)
    if (screen && screen->Activated) PanelUIGlobal->transform().SetLocalPosition(screen->PanelPosition);
}

engine::Routine UIGlobalPanel::MovePanel(UIPanelState* whichPanel) {
  if (!whichPanel || !PanelUIGlobal) co_return;
  for (UIPanelState* screen : AllGlobalPanles)
    if (screen) screen->Activated = false;
  whichPanel->Activated = true;
  whichPanel->gameObject().SetActive(true);

  auto slide = tween::AnimateLocalPosition(*PanelUIGlobal, kSlideTime, whichPanel->PanelPosition);
  slide->Ease(Ease::InOut, With::Back);
  // Runs as its own routine, so this one can open the screen 0.5 seconds into the 1-second slide.
  StartRoutine(slide->Run());
  if (SoundManager* sm = SoundManager::instance(runtime()).get()) sm->PlayRandomSoundFX(sm->MovingPanelSOund, 1.0f);

  co_await engine::RealSeconds{kOpenAfter};
  whichPanel->OpenPanel();
  for (UIPanelState* screen : AllGlobalPanles)
    if (screen && !screen->Activated) screen->gameObject().SetActive(false);
}

}  // namespace kestrabo
