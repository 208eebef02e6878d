/*
 * Takes a snapshot of the screen as a JSON string, reading the scene and changing nothing in it.
 * The camera found through the aim is the root of it all, since every projected point and the
 * screen size come from it. Small helpers settle whether the handle and the card's button can be
 * touched. Standing voxels are projected once into a list, and that list yields both the model's
 * box and its rows, so the two agree with each other.
 */
#include "game/scene/ScreenLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"
#include "game/flow/TutorialManager.h"
#include "game/hud/UIManager.h"
#include "game/panels/UITutorialPanel.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

namespace {

// The handle takes a pull now: its panel is fully up and the interface
// takes touches (not during the aiming demonstration).
bool Pullable(const UIDrag& aim, const UIManager* ui) {
  const engine::Transform* panel = ui ? ui->AimPanel : nullptr;
  // The scale test asks for more than 0.999, not exactly 1, so rounding at the end of the panel's
  // growth does no harm, while a panel still at 0.9 is refused. A handle already being dragged is
  // not pullable either.
  return panel && panel->gameObject().activeInHierarchy() && panel->localScale().x > 0.999f &&
         aim.gameObject().activeInHierarchy() && !aim.Dragging &&
         engine::CanvasGroup::Resolve(aim.gameObject()).blocksRaycasts;
}

std::string Point(engine::Vector2 p) {
  return fmt::format("[{:.1f},{:.1f}]", p.x, p.y);
}

// The card's button, once the card is up and takes touches.
const engine::Button* OkButton(const TutorialManager* tutorial) {
  if (!tutorial || !tutorial->myTutorialPanel) return nullptr;
  const UITutorialPanel& panel = *tutorial->myTutorialPanel;
  // A pressed button counts as gone at once, even while its panel is still active, so the card is
  // not reported for a second tap.
  if (!panel.PanelParent || !panel.PanelParent->activeInHierarchy() || panel.ButtonOKPressed) return nullptr;
  std::vector<engine::Button*> buttons;
  panel.PanelParent->GetComponentsInChildren<engine::Button>(buttons);
  // The first button that takes touches wins; if none does, the result is null, just as when there
  // is no card.
  for (const engine::Button* b : buttons)
    if (b->IsInteractable()) return b;
  return nullptr;
}

}  // namespace

std::string ScreenLayout::Describe(const UIDrag* aim, const UIManager* ui, const TutorialManager* tutorial,
                                   const ObjectConstructor* model) {
  const engine::Camera* camera =
      aim && aim->mainCamera ? aim->mainCamera->gameObject().GetComponent<engine::Camera>() : nullptr;
  // Past this check `aim` is known to be non-null, which is why the code below dereferences it
  // freely. `ui`, `tutorial` and `model` may still be null, and each is tested where it is used.
  if (!camera) return "null";
  const engine::Vector2 screen = camera->pixelSize();
  std::string out = "{\"screen\":" + Point(screen);
  auto* handle = aim->GetComponent<engine::RectTransform>();
  out += ",\"handle\":" + (handle ? Point(handle->screenRect().center()) : std::string("null"));
  out += fmt::format(",\"pullable\":{}", Pullable(*aim, ui));
  const engine::Button* ok = OkButton(tutorial);
  const auto* okRect = ok ? ok->GetComponent<engine::RectTransform>() : nullptr;
  out += ",\"ok\":" + (okRect ? Point(okRect->screenRect().center()) : std::string("null"));

  std::vector<engine::Vector2> standing;
  if (model && model->ModelVoxelsParent) {
    const engine::Transform& voxels = *model->ModelVoxelsParent;
    // Only direct children of the voxel parent are looked at. One without a VoxelCube, no longer
    // static or inactive is not standing and is left out.
    for (int i = 0; i < voxels.childCount(); ++i) {
      const engine::SceneObject& o = voxels.GetChild(i)->gameObject();
      const auto* v = o.GetComponent<VoxelCube>();
      if (!v || !v->isStatic || !o.activeInHierarchy()) continue;
      const engine::Vector3 p = camera->WorldToScreenPoint(o.transform().position());
      // A point with z at or below zero is not in front of the camera, and its x and y would
      // distort the box.
      if (p.z > 0.0f) standing.emplace_back(p.x, p.y);
    }
  }
  if (standing.empty()) {
    out += ",\"model\":null,\"rows\":[]";
  } else {
    engine::Vector2 lo = standing.front(), hi = standing.front();
    for (const engine::Vector2& p : standing) lo = glm::min(lo, p), hi = glm::max(hi, p);
    out += fmt::format(",\"model\":[{:.1f},{:.1f},{:.1f},{:.1f}],\"rows\":[", lo.x, lo.y, hi.x, hi.y);
    std::array<engine::Vector2, kRows> rows;
    // Each row starts inside out, left at 1e9 and right at -1e9. The first voxel sets both ends,
    // and a row still inside out at the end had none and is written as [].
    rows.fill({1e9f, -1e9f});
    // At least one pixel, so voxels all at the same height do not divide by zero; they then all
    // land in row 0.
    const float height = std::max(hi.y - lo.y, 1.0f);
    for (const engine::Vector2& p : standing) {
      // With a height of 240 and 24 rows, a voxel 25 pixels above the bottom gives 2.5, so row 2.
      // The topmost voxel gives exactly 24, which the minimum brings back to row 23, the last one
      // in the array.
      const int r = std::min(kRows - 1, static_cast<int>((p.y - lo.y) / height * kRows));
      rows[r] = {std::min(rows[r].x, p.x), std::max(rows[r].y, p.x)};
    }
    for (int r = 0; r < kRows; ++r) {
      if (r) out += ',';
      out += rows[r].x <= rows[r].y ? Point(rows[r]) : "[]";
    }
    out += ']';
  }
  // Birds in flight stop a ball that crosses them: a driver that needs its
  // ball to reach the model waits for a clear sky.
  int birds = 0;
  if (const engine::Ref<BonusManager>& bonuses = BonusManager::instance(aim->runtime()))
    for (const engine::Ref<BonusController>& bird : bonuses->CurrentBonuses)
      if (bird && bird->gameObject().activeInHierarchy()) ++birds;
  out += fmt::format(",\"birds\":{}", birds);
  if (aim->Dragging) {
    const engine::Vector3 p = camera->WorldToScreenPoint(aim->TargetBeforeRaycast);
    out += ",\"aim\":" + Point({p.x, p.y}) + fmt::format(",\"onModel\":{}", aim->Hitted);
  } else {
    out += ",\"aim\":null,\"onModel\":false";
  }
  return out + '}';
}

}  // namespace kestrabo
