#include "game/hud/UILevelText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/UITimer.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

using engine::NextFrame;

namespace {

constexpr float kPanelTime = 0.3f;  // the panels pop in and out this fast

engine::Routine ScalePanel(engine::Transform* panel, float to) {
  if (panel) co_await tween::AnimateLocalScale(*panel, kPanelTime, engine::Vector3(to))->Run();
}

}  // namespace

void UILevelText::Awake() {
  phrases_.InitState(runtime().seed() ^ 0x62616e6eu);
  if (BGImageMAin) BGImageMAin->color = BlackColorMain;
  if (BGImageCircle) BGImageCircle->color = BlackColorCircle;
  if (ScrolableTextGO) ScrolableTextGO->SetActive(false);
  if (PanelCountDown) PanelCountDown->SetLocalScale(engine::Vector3(0.0f));
  if (PanelBonusText) PanelBonusText->SetLocalScale(engine::Vector3(0.0f));
}

void UILevelText::ChangeBGColor(BGColors myColors, float InTime) {
  if (BGImageMAin) TMPColorMain = BGImageMAin->color;
  if (BGImageCircle) TMPColorCircle = BGImageCircle->color;
  // In the order of BGColors.
  const engine::Color* const pairs[][2] = {{&NormalColorMain, &NormalColorCircle},
                                           {&TestColorMain, &TestColorCircle},
                                           {&BonusColorMain, &BonusColorCircle},
                                           {&SpecialColorMain, &SpecialColorCircle},
                                           {&BlackColorMain, &BlackColorCircle}};
  const auto index = static_cast<size_t>(myColors);
  if (index >= std::size(pairs)) return;
  const engine::Color& main = *pairs[index][0];
  const engine::Color& circle = *pairs[index][1];
  // A change that comes before the last one has ended takes over from it.
  if (mainFade_) StopRoutine(mainFade_);
  if (circleFade_) StopRoutine(circleFade_);
  mainFade_ = circleFade_ = {};
  if (BGImageMAin) mainFade_ = StartRoutine(tween::AnimateColor(*BGImageMAin, InTime, main)->Run());
  if (BGImageCircle) circleFade_ = StartRoutine(tween::AnimateColor(*BGImageCircle, InTime, circle)->Run());
}

engine::Routine UILevelText::TurnOnLevelText(LevelType levelType) {
  switch (levelType) {
    case LevelType::Normal:
      SetPrimaryText(GetRandomStringFromList(NormalPhrases));
      co_await StartNormal();
      break;
    case LevelType::TimeTrial:
      SetPrimaryText(GetRandomStringFromList(CountDownPhrases));
      co_await TimeTrialStart();
      break;
    case LevelType::BirdSeason:
      SetSecondaryText("BIRD SEASON");
      SetPrimaryText(PhraseApartFrom(BirdSeasonPhrases, "BIRD SEASON"));
      co_await BirdSeasonStart();
      break;
    case LevelType::LimitedShots:
      SetSecondaryText("ONE GUN FUN");
      SetPrimaryText(PhraseApartFrom(LimitedShotsPhrases, "ONE GUN FUN"));
      co_await LimitedShotsStart();
      break;
    case LevelType::NONE:
      break;
  }
  co_await NextFrame{};
}

engine::Routine UILevelText::TurnOffLevelText() {
  co_await ScalePanel(PanelCountDown, 0.0f);
  co_await ScalePanel(PanelBonusText, 0.0f);
}

engine::Routine UILevelText::StartNormal() {
  co_await TurnOffLevelText();
  if (ScrolableTextGO) ScrolableTextGO->SetActive(true);
  co_await engine::Seconds{3.0};
  co_await NextFrame{};
}

engine::Routine UILevelText::TimeTrialStart() {
  if (TimerText) TimerText->color = engine::Color::White();
  BlinkTimer(0.0f);
  if (ScrolableTextGO) ScrolableTextGO->SetActive(true);
  // The main text scrolls alone for a moment before the clock comes in.
  co_await engine::Seconds{3.0};
  co_await ScalePanel(PanelCountDown, 1.0f);
  co_await ScalePanel(PanelBonusText, 0.0f);
  co_await NextFrame{};
}

engine::Routine UILevelText::BirdSeasonStart() {
  co_await ShowBonusText();
}

engine::Routine UILevelText::LimitedShotsStart() {
  co_await ShowBonusText();
}

engine::Routine UILevelText::ShowBonusText() {
  if (ScrolableTextGO) ScrolableTextGO->SetActive(true);
  co_await engine::Seconds{3.0};
  co_await ScalePanel(PanelCountDown, 0.0f);
  co_await ScalePanel(PanelBonusText, 1.0f);
  co_await NextFrame{};
}

std::string UILevelText::FormatTime(float timeToDisplay) {
  // A clock never shows time below zero, whatever a long frame left over.
  const float t = timeToDisplay > 0.0f ? timeToDisplay : 0.0f;
  const auto minutes = static_cast<long long>(std::trunc(t / 60.0f));
  const auto seconds = static_cast<long long>(std::trunc(std::fmod(t, 60.0f)));
  return fmt::format("{:02}:{:02}", minutes, seconds);
}

void UILevelText::DisplayTime(float timeToDisplay) {
  if (TimerText) TimerText->text = FormatTime(timeToDisplay);
}

void UILevelText::SetPrimaryText(std::string TextToSet) {
  if (MainText) MainText->text = std::move(TextToSet);
}

void UILevelText::SetSecondaryText(std::string TextToSet) {
  if (SecondaryText) SecondaryText->text = std::move(TextToSet);
}

bool UILevelText::SharesAWord(std::string_view a, std::string_view b) {
  auto words = [](std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : text) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      } else if (!word.empty()) {
        out.push_back(std::move(word));
        word.clear();
      }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
  };
  const std::vector<std::string> left = words(a);
  for (const std::string& w : words(b))
    if (std::find(left.begin(), left.end(), w) != left.end()) return true;
  return false;
}

std::string UILevelText::PhraseApartFrom(const std::vector<std::string>& StringList, std::string_view shown) {
  // The ribbon says something the panel under it does not: the same words
  // twice at once read as a mistake. A list with nothing else to say
  // leaves the ribbon to its colours.
  std::vector<std::string> apart;
  for (const std::string& phrase : StringList)
    if (!SharesAWord(phrase, shown)) apart.push_back(phrase);
  return GetRandomStringFromList(apart);
}

void UILevelText::HideRibbon() {
  if (ScrolableTextGO) ScrolableTextGO->SetActive(false);
}

std::string UILevelText::GetRandomStringFromList(const std::vector<std::string>& StringList) {
  if (StringList.empty()) return {};
  return StringList[static_cast<size_t>(phrases_.Range(0, static_cast<int>(StringList.size())))];
}

void UILevelText::BlinkTimer(float elapsed) {
  if (TimerBlink) TimerBlink->alpha = UITimer::BlinkOpacity(elapsed);
}

}  // namespace kestrabo
