// Values written in the file arrive in the settings unchanged, and settings
// written back out load to the same values.
#include <gtest/gtest.h>

#include "game/config/ConfigLoader.h"
#include "tests/game/config/ConfigText.h"

namespace kestrabo {
namespace {

using test::Edit;
using test::ShippedText;

// A refused text is recorded as a failure, yet the caller still gets a default GameConfig and runs
// on. ADD_FAILURE is used because gtest's ASSERT macros return without a value and cannot stand in
// a function that returns one.
GameConfig LoadText(const std::string& text) {
  ConfigResult r = ConfigLoader::LoadFromString(text, "kestrabo.toml");
  if (!r) ADD_FAILURE() << r.error().ToString();
  return r ? r.config() : GameConfig{};
}

TEST(ConfigValues, ArriveAsWritten) {
  std::string text = ShippedText();
  // Each edit works on the result of the one before. They touch separate spots, so every search
  // text is still there when its turn comes.
  text = Edit(text, "[guns.ShotGunSet]", "radius = 0.36", "radius = 0.4");
  text = Edit(text, "[guns.ShotGunSet]", "assignPSX = \"Both\"", "assignPSX = \"OnlyPhysX\"");
  // Six prices where five are the minimum: a longer list must be kept whole, not cut.
  text = Edit(text, "[difficulty]", "GunPrices = [8000, 14000, 20000, 28000, 28000]",
              "GunPrices = [10, 20, 30, 40, 50, 60]");
  // The list form of a colour has three entries here, and alpha is then expected to be 1.
  text = Edit(text, "[camera]", "background = \"#8cc7f2\"", "background = [0.25, 0.5, 0.75]");
  // The last two of eight hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
  text = Edit(text, "[ui.colors]", "backdrop = \"#000000\"", "backdrop = \"#ff000080\"");
  text = Edit(text, "[birds]", "NormalLevelBonusTypes = [", "NormalLevelBonusTypes = [\"Gun\", ");
  // Whole numbers such as 3 are given for float fields and must be accepted.
  text = Edit(text, "[destruction]", "dynamite = []",
              "dynamite = [{ position = [1, 2, 3], size = 0.5, radius = 0.8, Explopower = 3 }]");
  const GameConfig c = LoadText(text);

  EXPECT_FLOAT_EQ(c.guns.ShotGunSet.radius, 0.4f);
  EXPECT_EQ(c.guns.ShotGunSet.assignPSX, AsingPhysics::OnlyPhysX);
  EXPECT_EQ(c.difficulty.GunPrices, (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(c.camera.background, (engine::Color{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(c.ui.colors.backdrop, (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
  EXPECT_EQ(c.birds.NormalLevelBonusTypes.front(), BonusType::Gun);
  // Stops here if the list has another size, because the next lines index its first entry.
  ASSERT_EQ(c.destruction.dynamite.size(), 1u);
  EXPECT_EQ(c.destruction.dynamite[0].position, engine::Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(c.destruction.dynamite[0].Explopower, 3.0f);
}

// Keys carried only for a record's shape may be left out; given, they are read.
TEST(ConfigValues, OptionalKeysKeepTheirDefaults) {
  const GameConfig absent = LoadText(ShippedText());
  EXPECT_FLOAT_EQ(absent.guns.NormalSet.shootTime, GunConfig{}.shootTime);
  EXPECT_FLOAT_EQ(absent.rotation.sway.myCurve.keys[0].inTangent, 0.0f);

  // The new lines go in right after an existing key, so they still belong to [guns.NormalSet].
  const GameConfig given = LoadText(Edit(ShippedText(), "[guns.NormalSet]", "ifBothPhysxEveryX = 1",
                                         "ifBothPhysxEveryX = 1\nshootTime = 0.75\nTopDown = true"));
  EXPECT_FLOAT_EQ(given.guns.NormalSet.shootTime, 0.75f);
  EXPECT_TRUE(given.guns.NormalSet.TopDown);
}

TEST(ConfigRoundTrip, ShippedFileWritesBackToTheSameValues) {
  const GameConfig shipped = LoadText(ShippedText());
  const std::string written = ConfigLoader::ToToml(shipped);
  ConfigResult again = ConfigLoader::LoadFromString(written, "written.toml");
  ASSERT_TRUE(again) << again.error().ToString() << "\n" << written;
  EXPECT_TRUE(again.config() == shipped);
}

// Values no designer would type (thirds, tiny fractions, odd colours)
// survive the trip exactly too.
TEST(ConfigRoundTrip, AwkwardValuesSurvive) {
  GameConfig c;
  // A third has no finite decimal form, so the writer must give enough digits (nine always do for
  // a float) to read back the same bits.
  c.guns.NormalSet.radius = 1.0f / 3.0f;
  // Red 0.1 is 25.5 steps of 255, which a two-digit hex channel cannot hold.
  c.camera.background = {0.1f, 0.2f, 0.3f, 0.4f};
  c.camera.position = {1e-7f, -12345.678f, 3.0e4f};
  c.rotation.sway.myCurve.keys = {{0.0f, 0.1f, -2.5f, 7.25f}, {0.3f, 0.9f, 0.0f, 0.0f}};
  // Quotes and the line break need escaping when written; the last phrase needs its UTF-8 bytes
  // kept.
  c.banner.NormalPhrases = {"\"quoted\"", "two\nlines", "ÜNICODE ★"};
  // An empty list must come back empty, not as the built-in default.
  c.destruction.killZones.clear();
  // Checked first, so that a refusal below points at the writing and not at these values.
  const auto fault = ConfigLoader::Check(c);
  ASSERT_FALSE(fault) << fault->ToString();
  ConfigResult again = ConfigLoader::LoadFromString(ConfigLoader::ToToml(c), "written.toml");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again.config() == c);
}

// Check applies the file's rules to settings made in code.
TEST(ConfigCheck, RefusesBadSettingsMadeInCode) {
  GameConfig c;
  // One short of the nine required, the same rule that SkinPricesTooShort tests through a file.
  c.difficulty.SkinPrices.resize(8);
  const auto fault = ConfigLoader::Check(c);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->field, "difficulty.SkinPrices");
}

}  // namespace
}  // namespace kestrabo
