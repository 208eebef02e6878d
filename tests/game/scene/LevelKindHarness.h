#pragma once
// A game scene at a special level of the kind and gun asked for, past the
// first level's demonstration, with rewarded advertisements that are
// watched at once; and the level's losing offer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/Gun.h"
#include "game/economy/ProjCounter.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/panels/UIAddShotsPanel.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {

struct SpecialLevelHarness : GameSceneHarness {
  // Returns once the level has been chosen; its load goes on from there.
  void ChooseLevel(LevelType kind, ProjectileType gun, int shots = 3) {
    std::string why;
    ASSERT_TRUE(Init(why)) << why;
    auto app = std::make_shared<engine::Application>(rt);
    app->isDevelopmentBuild = true;
    rt.SetApplication(app);
    engine::AdvertisingClient::Options o;
    o.mode = engine::AdvertisingClient::Mode::Instant;
    resources.ads = engine::AdvertisingClient::Install(rt, o);
    resources.startLevel = 4;
    Open();
    LevelManager& lm = level();
    lm.DebugLevel = true;
    lm.DebuglevelType = kind;
    lm.DebugProjType = gun;
    lm.DebugAmmoCount = shots;
    ASSERT_TRUE(StepUntil([&] { return lm.ThisLevelSettings != nullptr; }, 60 * 10));
    ASSERT_EQ(lm.ThisLevelSettings->levelType, kind);
  }
  LevelManager& level() { return *scene.levelManager; }
  Gun& levelGun() { return *level().ThisLevelSettings->SpecialLevelGun; }
  UIAddShotsPanel& offer(LevelType kind) {
    return kind == LevelType::TimeTrial ? *scene.ui->AddMoreTimePanel : *scene.ui->Add2MoreShotsPanel;
  }
  bool OfferUp(LevelType kind) {
    const UIAddShotsPanel& p = offer(kind);
    return p.PanelFader->gameObject().activeSelf() && p.NoThanksButton->transform().parent()->localScale().x >= 0.999f;
  }
  // Runs the level out of shots or time and waits for its offer to come in.
  bool RunOutToTheOffer(LevelType kind) {
    if (kind == LevelType::TimeTrial)
      level().ThisLevelSettings->LevelTimer = 0.0f;
    else
      levelGun().projCounter->Count = 0;
    return StepUntil([&] { return OfferUp(kind); }, 60 * 10);
  }
};

}  // namespace kestrabo::test
