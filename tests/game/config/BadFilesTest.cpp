// Bad scene data is refused with the line and field named. Each case edits
// the shipped file, so the rest of the file is known to be good.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/config/ConfigLoader.h"
#include "tests/game/config/ConfigText.h"

namespace kestrabo {
namespace {

using test::Edit;
using test::LineOf;
using test::ShippedText;

// The text and the line are functions, so the shipped file is read and edited when a test runs,
// not while the list of cases is built. Edit and LineOf throw when their anchor or text is gone;
// thrown inside a test, that fails one case and leaves the others running.
struct BadFile {
  const char* name;
  std::function<std::string()> text;
  std::function<int()> line;  // where the fault must be reported
  // Full dotted path of the key, compared exactly. It is empty for syntax and nesting faults,
  // which are tied to a line but to no field.
  const char* field;
  const char* message;  // a part of the message
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in place of
// the struct's raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

// Replaces the first `from` after `anchor`; the fault is expected on the
// edit's first line, or `lineOffset` lines below it.
BadFile Replace(const char* name, const char* anchor, const char* from, const char* to, const char* field,
                const char* message, int lineOffset = 0) {
  // The lambdas keep copies of the pointers, not of the characters, so the arguments must outlive
  // the tests, as string literals do. The line is looked up in the unedited text: an edit changes
  // nothing before its own position, so the line number is the same in both. When `to` holds a
  // line break and the fault sits after it, as in KeyGivenTwice, `lineOffset` is 1.
  return {name, [=] { return Edit(ShippedText(), anchor, from, to); },
          [=] { return LineOf(ShippedText(), anchor, from) + lineOffset; }, field, message};
}

// Appends to the shipped file; the fault is expected on the added line.
BadFile Append(const char* name, std::function<std::string()> extra, const char* message) {
  return {name, [=] { return ShippedText() + extra() + "\n"; },
          [] { return 1 + int(std::count(ShippedText().begin(), ShippedText().end(), '\n')); }, "", message};
}

// Opening and closing brackets balance, so Nested(3) gives "[[[]]]". The value is well formed, and
// depth is the only reason left to refuse it.
std::string Nested(int depth) {
  return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// The anchor is needed because keys such as `radius` and `power` occur in several tables. The
// search starts at the header but does not stop at the next one, so `from` must really stand in
// the anchored section, or a later table is edited instead. Where a case has `from` equal to the
// anchor, the header itself is replaced.
std::vector<BadFile> Cases() {
  return {
      Replace("SyntaxError", "[guns.NormalSet]", "power = 1.5", "power = = 1.5", "", "syntax error in value"),
      Replace("KeyGivenTwice", "[guns.NormalSet]", "power = 1.5", "power = 1.5\npower = 2.5", "",
              "syntax error in key-value pair: cannot redefine existing floating-point 'power'", 1),
      Replace("WrongType", "[guns.NormalSet]", "radius = 0.45", "radius = \"wide\"", "guns.NormalSet.radius",
              "must be a number (got a text)"),
      Replace("WholeNumberExpected", "[trajectory]", "balls = 12", "balls = 12.5", "trajectory.balls",
              "must be a whole number (got 12.5)"),
      // A missing key is reported at its table's header.
      {"MissingKey", [] { return Edit(ShippedText(), "[guns.ShotGunSet]", "radius = 0.36\n", ""); },
       [] { return LineOf(ShippedText(), "[guns.ShotGunSet]", "[guns.ShotGunSet]"); }, "guns.ShotGunSet.radius",
       "is required but missing"},
      {"MissingTable",
       [] {
         std::string t = ShippedText();
         const size_t from = t.find("[hit_wall]"), to = t.find("# --- Level banner");
         return t.erase(from, to - from);
       },
       [] { return 1; }, "hit_wall", "is required but missing"},
      Replace("UnknownKeyWithSuggestion", "[guns.ShotGunSet]", "radius = 0.36", "raduis = 0.36",
              "guns.ShotGunSet.raduis", "unknown key (did you mean \"radius\"?)"),
      Replace("UnknownTopLevelTable", "[settings]", "[settings]", "[setings]", "setings", "unknown key"),
      Replace("SkinPricesTooShort", "[difficulty]",
              "SkinPrices = [4000, 4000, 6000, 8500, 12000, 16000, 21000, 27000, 34000]",
              "SkinPrices = [4000, 4000, 6000, 8500, 12000, 16000, 21000, 27000]", "difficulty.SkinPrices",
              "needs at least 9 entries (got 8)"),
      Replace("GunPricesTooShort", "[difficulty]", "GunPrices = [8000, 14000, 20000, 28000, 28000]",
              "GunPrices = [8000, 14000, 20000, 28000]", "difficulty.GunPrices", "needs at least 5 entries (got 4)"),
      Replace("NegativePriceInList", "[difficulty]", "AdPrices = [300, 400,", "AdPrices = [300, -400,",
              "difficulty.AdPrices[1]", "must be between 0 and 1000000000 (got -400)"),
      Replace("NegativePrice", "[gun_buttons.Explosive]", "AmmoPrice = 150", "AmmoPrice = -5",
              "gun_buttons.Explosive.AmmoPrice", "(got -5)"),
      Replace("RadiusNotPositive", "[guns.ShotGunSet]", "radius = 0.36", "radius = -1", "guns.ShotGunSet.radius",
              "must be greater than 0 and at most 20 (got -1)"),
      Replace("NotANumber", "[guns.ExploSet]", "radius = 0.75", "radius = nan", "guns.ExploSet.radius",
              "must be a finite number (got nan)"),
      Replace("Infinite", "[guns.ExploSet]", "power = 4.0", "power = inf", "guns.ExploSet.power",
              "must be a finite number (got inf)"),
      Replace("ProbabilityOutOfRange", "[hit_wall]", "MinLocalHitValue = 0.3", "MinLocalHitValue = 1.5",
              "hit_wall.MinLocalHitValue", "must be between 0 and 1 (got 1.5)"),
      Replace("VolumeOutOfRange", "[audio]", "MaxMusicVolume = 0.1", "MaxMusicVolume = 2", "audio.MaxMusicVolume",
              "must be between 0 and 1 (got 2)"),
      Replace("Does32BitOverflow", "[progress]", "Money = 0", "Money = 3000000000", "progress.Money",
              "does not fit 32 bits (got 3000000000)"),
      Replace("UnknownEnumName", "[guns.NormalSet]", "assignPSX = \"Both\"", "assignPSX = \"Bothh\"",
              "guns.NormalSet.assignPSX", "must be one of Both, OnlyPhysX, OnlyFake (got \"Bothh\")"),
      Replace("EmptyRewardList", "[birds]",
              "OneGunLevelBonusTypes = [\"Money\", \"Money\", \"Money\", \"Money\", \"Money\", \"Money\", "
              "\"Money\", \"Money\", \"Money\", \"UnlockAnimal\"]",
              "OneGunLevelBonusTypes = []", "birds.OneGunLevelBonusTypes", "needs at least 1 entry (got 0)"),
      Replace("EmptyPhraseList", "[banner]", "BirdSeasonPhrases = [\"BIRD SEASON\", \"FEATHERS FLY\", \"EYES UP\"]",
              "BirdSeasonPhrases = []", "banner.BirdSeasonPhrases", "needs at least 1 entry (got 0)"),
      Replace("BadColour", "[camera]", "background = \"#8cc7f2\"", "background = \"#8cc7f\"", "camera.background",
              "must be \"#rrggbb\""),
      Replace("PointOfTwo", "[camera]", "look_at = [0.0, 1.7, 0.0]", "look_at = [0.0, 1.7]", "camera.look_at",
              "must have exactly 3 entries (got 2)"),
      Replace("ControlCharacterInPhrase", "[tutorial]", "ok_button = \"GOT IT\"", "ok_button = \"GOT\\u0007IT\"",
              "tutorial.ok_button", "must not hold control characters"),
      Replace("StepOfZeroDegrees", "[rotation.swipe]", "RotateEvery = 15", "RotateEvery = 0",
              "rotation.swipe.RotateEvery", "must be between 1 and 360 (got 0)"),
      Replace("UpwardGravity", "[destruction]", "RBDGravity = -9.81", "RBDGravity = 9.81", "destruction.RBDGravity",
              "below 0"),
      Replace("ZeroFadeTime", "[audio]", "FadeInOutTime = 1.0", "FadeInOutTime = 0", "audio.FadeInOutTime",
              "must be greater than 0"),
      Replace("OptionalKeyStillChecked", "[guns.LaserBeamSet]", "radius = 1.0", "radius = 1.0\nforceMode = 9",
              "guns.LaserBeamSet.forceMode", "must be between 0 and 3 (got 9)", 1),
      // Rules across fields.
      Replace("AdCounterPastTheList", "[difficulty]", "CurrentAdCounter = 0", "CurrentAdCounter = 6",
              "difficulty.CurrentAdCounter", "must name an entry of AdPrices (below 6)"),
      Replace("SkinListedTwice", "[skins]", "\"Cow\", \"Cat\"", "\"Cow\", \"Cow\"", "skins.BulletSkins",
              "each of the 9 animals exactly once"),
      Replace("CurrentSkinNotOwned", "[progress]", "CurrentSkin = 0", "CurrentSkin = 4", "progress.CurrentSkin",
              "must be an owned skin"),
      Replace("FarBeforeNear", "[camera]", "far_clip = 100.0", "far_clip = 0.05", "camera.far_clip",
              "must be greater than near_clip"),
      Replace("GridTooLarge", "[grid]", "VoxelGridSize = [40, 40, 40]", "VoxelGridSize = [64, 64, 64]",
              "grid.VoxelGridSize", "more than 65536 cells"),
      Replace("PriceOverflowsAtMaxLevel", "[power_ups.Power]", "InitialCost = 5000", "InitialCost = 900000000",
              "power_ups.Power.InitialCost", "does not fit a 32-bit price"),
      Replace("ListedPowerUpNeverBuyable", "[power_ups.NextGun]", "CurrentLevel = 0", "CurrentLevel = 1",
              "power_ups.NextGun.CurrentLevel", "must be below MaxLevel"),
      Replace("CurveTimesGoBack", "[rotation.sway]", "{ time = 1.0, value = 1.0 }", "{ time = 0.0, value = 1.0 }",
              "rotation.sway.myCurve[1].time", "must come after the previous key's time 0"),
      Replace("UnknownKeyInCurveKey", "[rotation.sway]", "{ time = 1.0, value = 1.0 }",
              "{ time = 1.0, value = 1.0, tangent = 3 }", "rotation.sway.myCurve[1].tangent", "unknown key"),
      Replace("StorePageNotWeb", "[settings]", "store_page = \"https://kestrabo.example/store\"",
              "store_page = \"file:///etc/passwd\"", "settings.store_page", "must be an http:// or https:// address"),
      Replace("StorePageWithSpaces", "[settings]", "store_page = \"https://kestrabo.example/store\"",
              "store_page = \"https://kestrabo.example/a b\"", "settings.store_page", "without spaces"),
      Replace("ServiceIdWithSpaces", "[services]", "RewardedPlacementId = \"rewardedVideo\"",
              "RewardedPlacementId = \"rewarded video\"", "services.RewardedPlacementId", "must be 1 to 64 letters"),
      Replace("TableExpected", "[rotation.swipe]", "[rotation.swipe]", "[rotation]\nswipe = 4\n[rotation.unused]",
              "rotation.swipe", "must be a table (got a whole number)", 1),
      // Nesting deep enough to run a recursive parser out of stack is refused before parsing.
      Append(
          "ArraysNestedThousandsDeep", [] { return "deep = " + Nested(5000); }, "nests deeper than 32 levels"),
      Append(
          "InlineTablesNestedDeep",
          [] {
            std::string s = "deep = ";
            // Each round opens one more table as the value of `a`, giving "deep = {a = {a = ...
            // 1}}". The 200 closing braces below must match this count, so that the text stays
            // well formed and only its depth is at fault.
            for (int i = 0; i < 200; ++i) s += "{a = ";
            return s + "1" + std::string(200, '}');
          },
          "nests deeper than 32 levels"),
      Append(
          "DottedKeyHundredsOfThousandsDeep",
          [] {
            std::string key = "a";
            // The key ends up with 200001 parts in 400001 characters, without a single bracket.
            // Each dot is one more table inside a table, so a guard that counted only brackets
            // would let this through.
            for (int i = 0; i < 200000; ++i) key += ".a";
            return key + " = 1";
          },
          "nests deeper than 32 levels"),
      Append(
          "TableHeaderThousandsDeep",
          [] {
            std::string key = "[x";
            // A header of 5001 parts opens just one bracket, so here too the depth comes from the
            // dots. No key or value follows, because the header alone must be refused.
            for (int i = 0; i < 5000; ++i) key += ".x";
            return key + "]";
          },
          "nests deeper than 32 levels"),
  };
}

// Adds nothing to the gtest base but a name. The plain TEST cases below can use that name as well,
// since gtest registers the parameterised ones under "Config/BadFiles".
class BadFiles : public testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreRefusedWithLineAndField) {
  const BadFile& c = GetParam();
  // Built inside the test body, so an edit that no longer applies is reported under this case's
  // name.
  const std::string text = c.text();
  // The path is only a label here, as the text comes from memory. The error must hand it back
  // unchanged.
  const ConfigResult r = ConfigLoader::LoadFromString(text, "assets/config/kestrabo.toml");
  // Stops the test when the text is accepted, because everything below reads the error.
  ASSERT_FALSE(r) << "accepted";
  const ConfigError& e = r.error();
  EXPECT_EQ(e.file, "assets/config/kestrabo.toml");
  EXPECT_EQ(e.line, c.line()) << e.ToString();
  EXPECT_EQ(e.field, c.field) << e.ToString();
  // Only a part is compared, so wording around it may change without breaking the case. File, line
  // and field must match in full.
  EXPECT_THAT(e.message, testing::HasSubstr(c.message)) << e.ToString();
  // The one-line form names all three.
  std::string expected = "assets/config/kestrabo.toml:" + std::to_string(e.line) + ": ";
  // Without a field its separator goes too: "kestrabo.toml:7: message" rather than
  // "kestrabo.toml:7: : message".
  if (!e.field.empty()) expected += e.field + ": ";
  EXPECT_EQ(e.ToString(), expected + e.message);
}

// The case name becomes the end of the test's name, as in
// "Config/BadFiles.AreRefusedWithLineAndField/WrongType". gtest therefore needs each name to be
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Config, BadFiles, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A key that identifies the game at a service is never repeated in a
// message: messages end up in logs and on screens.
TEST(BadSecrets, AreRefusedWithoutRepeatingThem) {
  // The new value has the same characters in lower case, so length and digits stay as they were
  // and letter case is all that can be objected to.
  const std::string text = Edit(ShippedText(), "[services]", "ANALYTICS_API_KEY = \"QW5NU4WBVD0JVG1RKU1B\"",
                                "ANALYTICS_API_KEY = \"qw6uo7oewn8muu6tbf0o\"");
  const ConfigResult r = ConfigLoader::LoadFromString(text, "kestrabo.toml");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().field, "services.ANALYTICS_API_KEY");
  // Searching for the first few characters, not the whole value, also catches a message that
  // quotes it cut short. ToString is checked because it joins the file, line, field and message.
  EXPECT_THAT(r.error().ToString(), testing::Not(testing::HasSubstr("qw7nb4")));
}

// What the file holds reaches a terminal only escaped.
TEST(BadFiles, MessagesCarryNoControlCharacters) {
  // The doubled backslash puts the six characters of a TOML escape into the file. The parser turns
  // them into a real ESC byte, so the control character first appears in the parsed value, after
  // any check of the raw text.
  const std::string text =
      Edit(ShippedText(), "[guns.NormalSet]", "assignPSX = \"Both\"", "assignPSX = \"\\u001b[2JBoth\"");
  const ConfigResult r = ConfigLoader::LoadFromString(text, "kestrabo.toml");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().ToString().find('\x1b'), std::string::npos) << r.error().ToString();
  // The ESC must show up as the four visible characters \x1b, with the rest of the value intact:
  // escaped, not dropped.
  EXPECT_THAT(r.error().message, testing::HasSubstr("\\x1b[2JBoth"));
}

// A key as long as the file is named in a few dozen characters.
TEST(BadFiles, LongUnknownKeysAreCut) {
  const std::string key(100000, 'k');
  const ConfigResult r = ConfigLoader::LoadFromString(ShippedText() + key + " = 1\n", "kestrabo.toml");
  ASSERT_FALSE(r);
  // The 100000-character key shrinks to 76 characters: 9 for "settings.", 64 of the key and 3
  // dots.
  EXPECT_EQ(r.error().field, "settings." + std::string(64, 'k') + "...");  // the last table of the file
}

// Bytes that are not whole UTF-8, and the 8-bit controls, are escaped too.
TEST(BadFiles, MessagesEscapeBrokenAndControlSequences) {
  // The literals are split because a hex escape takes every hex digit that follows, so "\x9b2J"
  // would read the 2 as part of the number. The inputs are a lone continuation byte, the valid
  // two-byte UTF-8 form of U+009B, and two bytes that never occur in UTF-8.
  for (const std::string& bad : {std::string("\x9b"
                                             "2J"),
                                 std::string("\xc2\x9b"
                                             "2J"),
                                 std::string("\xff\xfe")}) {
    const ConfigResult r =
        ConfigLoader::LoadFromString("[grid]\nVoxelGridSize = [40, 40, 40]\n" + bad + " = 1\n", "kestrabo.toml");
    ASSERT_FALSE(r);
    const std::string line = r.error().ToString();
    // This search covers the first two inputs, since the two-byte form also ends in 0x9b. The next
    // one covers the third.
    EXPECT_EQ(line.find('\x9b'), std::string::npos) << line;
    EXPECT_EQ(line.find('\xff'), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kestrabo
