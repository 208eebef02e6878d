/*
 * Shows short messages from the save and settings managers on a strip that hides itself again.
 * Update polls each manager's serial number and calls Show when it differs from the last one seen,
 * so a repeated message with a new serial is shown again.
 */
#include "game/hud/UISaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/SettingsManager.h"
#include "game/panels/UiBuild.h"

namespace kestrabo {

UISaveNotice& UISaveNotice::Build(engine::Scene& scene, engine::Transform& canvas, SaveLoadManager* saveLoad) {
  using detail::UiRect;
  // Below the top edge's safe margin and the coin display's height.
  engine::RectTransform& holder = UiRect(scene, "SaveNotice", &canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -190}, {-40, 84});
  // The component sits on the holder, not on the strip, so Update keeps running while the strip is
  // inactive.
  auto& notice = holder.gameObject().AddComponent<UISaveNotice>();
  notice.saveLoad = saveLoad;
  engine::RectTransform& strip = detail::UiFill(scene, "Strip", &holder.transform());
  detail::UiImage(strip, engine::Color{0.55f, 0.10f, 0.12f, 0.88f}, 28.0f);
  engine::RectTransform& text = detail::UiFill(scene, "Text", &strip.transform(), 12.0f);
  notice.label = &detail::UiLabel(text, "", 30.0f);
  notice.strip = &strip.gameObject();
  notice.strip->SetActive(false);
  return notice;
}

void UISaveNotice::Update() {
  // Real time goes on while the game is paused, so the strip still hides on time.
  const double now = time().realtimeSinceStartup;
  // One branch runs per frame and saving goes first; a settings notice raised in the same frame
  // replaces its words on the next.
  if (saveLoad && saveLoad->noticeSerial() != shownSerial_) {
    shownSerial_ = saveLoad->noticeSerial();
    Show(saveLoad->notice());
  } else if (settings && settings->noticeSerial() != shownSettingsSerial_) {
    shownSettingsSerial_ = settings->noticeSerial();
    Show(settings->notice());
  } else if (strip && strip->activeSelf() && now >= hideAt_) {
    strip->SetActive(false);
  }
}

void UISaveNotice::Show(const std::string& words) {
  if (label) label->text = words;
  hideAt_ = time().realtimeSinceStartup + ShowSeconds;
  if (strip) strip->SetActive(true);
}

std::string UISaveNotice::shownText() const {
  return strip && strip->activeSelf() && label ? label->text : std::string();
}

}  // namespace kestrabo
