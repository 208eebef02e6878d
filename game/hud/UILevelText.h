#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/common/LevelType.h"
#include "game/hud/BGColors.h"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

// The level banner: a ribbon of two coloured images whose colours mark the
// level kind, a scrolling main text announcing the level, and two panels
// that pop in under it for a special level: the clock of a time trial or
// the secondary text of the other special kinds. Driven by the level loads
// and the closing steps between levels.
class UILevelText : public engine::Component {
 public:
  engine::Text* MainText = nullptr;
  engine::Text* SecondaryText = nullptr;
  engine::Text* TimerText = nullptr;
  engine::Transform* PanelCountDown = nullptr;  // holds the timer text
  engine::Transform* PanelBonusText = nullptr;  // holds the secondary text
  engine::SceneObject* ScrolableTextGO = nullptr;
  std::vector<std::string> NormalPhrases{"JUST RELAX"};
  std::vector<std::string> BirdSeasonPhrases{"BIRD SEASON"};
  std::vector<std::string> CountDownPhrases{"COUNTDOWN RUN"};
  std::vector<std::string> LimitedShotsPhrases{"ONE GUN FUN"};
  engine::Image* BGImageMAin = nullptr;
  engine::Image* BGImageCircle = nullptr;
  engine::Color NormalColorMain, NormalColorCircle;    // Violet
  engine::Color TestColorMain, TestColorCircle;        // Blue
  engine::Color BonusColorMain, BonusColorCircle;      // Green
  engine::Color SpecialColorMain, SpecialColorCircle;  // Pink
  engine::Color BlackColorMain, BlackColorCircle;      // Black
  engine::Color TMPColorMain, TMPColorCircle;          // the pair before the last change
  // Fades the clock in and out in a time trial's last half minute; it sits
  // on the clock's own object so that the clock's colour stays free to turn red.
  engine::CanvasGroup* TimerBlink = nullptr;

  void Awake() override;

  // Starts, without waiting, the ribbon's fade to the kind's pair over InTime
  // seconds; a value outside BGColors only remembers the current pair.
  void ChangeBGColor(BGColors myColors, float InTime);
  engine::Routine TurnOnLevelText(LevelType levelType);
  // Shrinks the clock's panel, then the secondary text's.
  engine::Routine TurnOffLevelText();
  engine::Routine StartNormal();
  engine::Routine TimeTrialStart();
  engine::Routine BirdSeasonStart();
  engine::Routine LimitedShotsStart();
  // The clock shows whole minutes and seconds as "01:15".
  void DisplayTime(float timeToDisplay);
  void SetPrimaryText(std::string TextToSet);
  void SetSecondaryText(std::string TextToSet);
  // An entry drawn uniformly at random; empty for an empty list.
  std::string GetRandomStringFromList(const std::vector<std::string>& StringList);
  // An entry drawn at random among those that share no word with `shown`
  // (the text of the panel under the ribbon); empty when every entry does.
  std::string PhraseApartFrom(const std::vector<std::string>& StringList, std::string_view shown);
  // Normal levels are announced by nothing: the ribbon goes with the
  // special level it announced.
  void HideRibbon();
  // Whether the two texts have a word in common, whatever the case.
  static bool SharesAWord(std::string_view a, std::string_view b);
  // The clock's opacity after `elapsed` seconds of blinking (1 for none).
  void BlinkTimer(float elapsed);

  // "{0:00}:{1:00}" of the truncated minutes and seconds; a negative or
  // undefined time shows as zero.
  static std::string FormatTime(float timeToDisplay);

  // The clock's red of a time trial's last half minute: light enough to
  // read on the clock's dark tab.
  static constexpr engine::Color kTimerRed{1.0f, 0.42f, 0.36f, 1.0f};

 private:
  // The special kinds that show the secondary text share their start.
  engine::Routine ShowBonusText();
  // The phrases are drawn from a stream of their own, seeded by the run's
  // seed: what the banner says never shifts the game's own random draws.
  engine::Random phrases_;
  engine::RoutineHandle mainFade_;
  engine::RoutineHandle circleFade_;
};

}  // namespace kestrabo
