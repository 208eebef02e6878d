// The layout of what the player sees and hears, and of the services.
#include "game/config/detail/EnumNames.h"
#include "game/config/detail/Schema.h"

namespace kestrabo::detail {

namespace {

using R = NumberRange;

// Writes the two colours as sibling keys of the current table rather than opening a sub-table,
// which is why the caller passes both key names in full.
void Pair(FieldVisitor& v, std::string_view mainKey, std::string_view circleKey, BannerColors& c) {
  v.Colour(mainKey, c.main);
  v.Colour(circleKey, c.circle);
}

// One animation as its own table. The ease and EaseWith keys are independent, so any of the 3 x 4
// = 12 combinations is accepted.
void Tween(FieldVisitor& v, std::string_view key, TweenConfig& t) {
  v.Table(key, [&](FieldVisitor& a) {
    // Zero is excluded, so an animation with no duration is refused; 10 itself is allowed.
    a.Number("InTime", t.InTime, R::Above(0).AndAtMost(10));
    Choice(a, "ease", t.ease, EaseNames);
    Choice(a, "EaseWith", t.EaseWith, WithNames);
    // The range applies to each component of the point. It limits the end points only, and curves
    // such as Back and Elastic can pass beyond them in between.
    a.Point("FromValue", t.FromValue, R::Between(-10000, 10000));
    a.Point("ToValue", t.ToValue, R::Between(-10000, 10000));
  });
}

}  // namespace

void DescribeBanner(FieldVisitor& v, BannerConfig& c) {
  // Each list needs at least one phrase, and as Phrase texts the entries cannot be empty either.
  v.Texts("NormalPhrases", c.NormalPhrases, TextKind::Phrase, 1);
  v.Texts("BirdSeasonPhrases", c.BirdSeasonPhrases, TextKind::Phrase, 1);
  v.Texts("CountDownPhrases", c.CountDownPhrases, TextKind::Phrase, 1);
  v.Texts("LimitedShotsPhrases", c.LimitedShotsPhrases, TextKind::Phrase, 1);
  Pair(v, "NormalColorMain", "NormalColorCircle", c.Normal);
  Pair(v, "TestColorMain", "TestColorCircle", c.Test);
  Pair(v, "BonusColorMain", "BonusColorCircle", c.Bonus);
  Pair(v, "SpecialColorMain", "SpecialColorCircle", c.Special);
  Pair(v, "BlackColorMain", "BlackColorCircle", c.Black);
}

void DescribeTutorial(FieldVisitor& v, TutorialConfig& c) {
  v.Number("speedIn", c.speedIn, R::Above(0).AndAtMost(10000));
  v.Number("speedOut", c.speedOut, R::Above(0).AndAtMost(10000));
  // Negative coordinates are allowed, down to -2000 on each component.
  v.Point("target", c.target, R::Between(-2000, 2000));
  v.Text("message", c.message, TextKind::Phrase);
  // The key differs from the field name okButton. Keys are literals, so renaming the field leaves
  // existing files readable while changing the literal does not.
  v.Text("ok_button", c.okButton, TextKind::Phrase);
}

void DescribeAudio(FieldVisitor& v, AudioConfig& c) {
  v.Number("MaxMusicVolume", c.MaxMusicVolume, R::Between(0, 1));
  v.Number("FadeInOutTime", c.FadeInOutTime, R::Above(0).AndAtMost(30));
  // MaxVolume sits in a sub-table of the file but directly in AudioConfig, so the nesting of the
  // file is not that of the struct here.
  v.Table("Animal", [&](FieldVisitor& t) { t.Number("MaxVolume", c.MaxVolume, R::Between(0, 1)); });
}

void DescribeUi(FieldVisitor& v, UiConfig& c) {
  v.Table("colors", [&](FieldVisitor& t) {
    // Has to be a reference: with a copy, whatever a reader stores would be lost when the lambda
    // returns. The same holds for the aliases in the tables below.
    UiColors& k = c.colors;
    t.Colour("panel", k.panel);
    t.Colour("panel_text", k.panelText);
    t.Colour("button", k.button);
    t.Colour("button_text", k.buttonText);
    t.Colour("ad_button", k.adButton);
    t.Colour("decline_button", k.declineButton);
    t.Colour("coin", k.coin);
    t.Colour("accent", k.accent);
    t.Colour("backdrop", k.backdrop);
    t.Colour("hud_text", k.hudText);
    t.Colour("screen", k.screen);
  });
  v.Table("layout", [&](FieldVisitor& t) {
    UiLayout& l = c.layout;
    // The header and icon button have a lower limit of 80 and so cannot be hidden by a size of 0;
    // only the margin may be 0.
    t.Number("header_height", l.headerHeight, R::Between(80, 400));
    t.Number("icon_button", l.iconButton, R::Between(80, 240));
    t.Number("margin", l.margin, R::Between(0, 120));
  });
  v.Table("texts", [&](FieldVisitor& t) {
    UiTexts& x = c.texts;
    // Every text is required and non-empty, so a label cannot be removed by leaving it blank; a
    // new one here makes files without it fail to load.
    t.Text("idle_money_title", x.idleMoneyTitle, TextKind::Phrase);
    t.Text("idle_money_caption", x.idleMoneyCaption, TextKind::Phrase);
    t.Text("level_reward_title", x.levelRewardTitle, TextKind::Phrase);
    t.Text("claim", x.claim, TextKind::Phrase);
    t.Text("add_shots_title", x.addShotsTitle, TextKind::Phrase);
    t.Text("add_time_title", x.addTimeTitle, TextKind::Phrase);
    t.Text("no_thanks", x.noThanks, TextKind::Phrase);
    t.Text("quit_question", x.quitQuestion, TextKind::Phrase);
    t.Text("quit_yes", x.quitYes, TextKind::Phrase);
    t.Text("quit_no", x.quitNo, TextKind::Phrase);
    t.Text("shop_title", x.shopTitle, TextKind::Phrase);
    t.Text("settings_title", x.settingsTitle, TextKind::Phrase);
    t.Text("upgrades", x.upgrades, TextKind::Phrase);
    t.Text("skins", x.skins, TextKind::Phrase);
    t.Text("sound", x.sound, TextKind::Phrase);
    t.Text("music", x.music, TextKind::Phrase);
    t.Text("hd_graphics", x.hdGraphics, TextKind::Phrase);
    t.Text("rate_us", x.rateUs, TextKind::Phrase);
    t.Text("ad_title", x.adTitle, TextKind::Phrase);
    t.Text("ad_skip", x.adSkip, TextKind::Phrase);
  });
  v.Table("animations", [&](FieldVisitor& t) {
    UiAnimations& a = c.animations;
    // All six go through Tween, so each needs the full set of five keys, even where an animation
    // would keep its start and end equal.
    Tween(t, "panel_in", a.panelIn);
    Tween(t, "panel_out", a.panelOut);
    Tween(t, "star_in", a.starIn);
    Tween(t, "star_out", a.starOut);
    Tween(t, "buy_new", a.buyNew);
    Tween(t, "button_press", a.buttonPress);
  });
}

void DescribeServices(FieldVisitor& v, ServicesConfig& c) {
  // The identifiers are required whatever the two flags say: no rule here relaxes them when
  // testMode is on.
  v.Text("AndroidGameId", c.AndroidGameId, TextKind::Identifier);
  v.Flag("testMode", c.testMode);
  v.Flag("AdsDevTestMode", c.AdsDevTestMode);
  v.Text("BanerPlacementId", c.BanerPlacementId, TextKind::Identifier);
  v.Text("SkipablePlacementId", c.SkipablePlacementId, TextKind::Identifier);
  v.Text("RewardedPlacementId", c.RewardedPlacementId, TextKind::Identifier);
  // The ApiKey kind carries two promises, the exact length of 20 and that the value is never
  // repeated in a message. Switching to Identifier would lose both.
  v.Text("ANALYTICS_API_KEY", c.ANALYTICS_API_KEY, TextKind::ApiKey);
}

void DescribeSettings(FieldVisitor& v, SettingsConfig& c) {
  v.Flag("EnableHDGraphics", c.EnableHDGraphics);
  v.Text("store_page", c.storePage, TextKind::Url);
}

}  // namespace kestrabo::detail
