/*
 * Runs PrintSaveAsJson on an in-memory store and checks its exit code and its two output streams.
 * A readable record goes to the first stream as JSON with code 0. With nothing stored the code is
 * 1, with something that is no record it is 3, and in both cases only the second stream gets text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/platform/PlayerPrefs.h"
#include "game/economy/PrintSaveAsJson.h"
#include "game/economy/SaveLoadManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace kestrabo {
namespace {

struct PrintSave : ::testing::Test {
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory();
  std::ostringstream out, err;
  int Print() { return PrintSaveAsJson(*prefs, out, err); }
};

TEST_F(PrintSave, PrintsEveryFieldUnderItsOwnName) {
  DataToSave d = test::SampleRecord();
  // A tick is 100 nanoseconds, so the last 1 shows up as the seventh decimal of the seconds.
  d.LastTimestamp = 638425299060000001;  // 2024-02-03 04:05:06 and a tick
  d.GoTru = std::make_shared<ProjCounter>();
  // JSON has no NaN, so this field must print as null. An absent counter, such as Granade below,
  // prints null as a whole.
  d.GoTru->RemainTimeNorm = std::nanf("");
  prefs->SetString("SaveableData", SaveLoadManager::SaveToStringBinary(d));
  EXPECT_EQ(Print(), 0);
  EXPECT_EQ(out.str(),
            "{\n"
            "  \"Money\": -250,\n"
            "  \"GameLevel\": 37,\n"
            "  \"PowerLevel\": 4,\n"
            "  \"SizeLevel\": 2,\n"
            "  \"IdleCashLevel\": 9,\n"
            "  \"LastTimestamp\": \"2024-02-03T04:05:06.0000001Z\",\n"
            "  \"CurrentSkin\": 3,\n"
            "  \"CollectedSkins\": [0, 5, 3],\n"
            "  \"BonusFinished\": true,\n"
            "  \"ExploGun\": {\"Activated\": true, \"Count\": -1, \"RemainTimeNorm\": 0},\n"
            "  \"ShotGun\": {\"Activated\": false, \"Count\": 0, \"RemainTimeNorm\": 0},\n"
            "  \"MachGun\": {\"Activated\": false, \"Count\": 40, \"RemainTimeNorm\": 0.25},\n"
            "  \"Granade\": null,\n"
            "  \"Laser\": {\"Activated\": false, \"Count\": 7, \"RemainTimeNorm\": 0},\n"
            "  \"GoTru\": {\"Activated\": false, \"Count\": 0, \"RemainTimeNorm\": null}\n"
            "}\n");
  EXPECT_TRUE(err.str().empty());
}

TEST_F(PrintSave, ARecordNeverSavedShowsTheFirstDay) {
  prefs->SetString("SaveableData", SaveLoadManager::SaveToStringBinary(DataToSave::SceneDefault()));
  EXPECT_EQ(Print(), 0);
  // A record that was never saved has a timestamp at the start of year one, which must print as a
  // full date like the others.
  EXPECT_NE(out.str().find("\"LastTimestamp\": \"0001-01-01T00:00:00.0000000Z\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"CollectedSkins\": [],"), std::string::npos);
}

TEST_F(PrintSave, SaysWhenNothingIsStoredOrItDoesNotRead) {
  EXPECT_EQ(Print(), 1);
  EXPECT_TRUE(out.str().empty());
  EXPECT_NE(err.str().find("No progress is stored yet"), std::string::npos);

  // The stream gathers text across calls. Without emptying it, the search below could match the
  // message of the run before.
  err.str("");
  prefs->SetString("SaveableData", "garbage");
  EXPECT_EQ(Print(), 3);
  EXPECT_TRUE(out.str().empty());
  EXPECT_NE(err.str().find("not Base64"), std::string::npos) << err.str();
  EXPECT_EQ(prefs->GetString("SaveableData"), "garbage") << "only read";

  err.str("");
  prefs->SetInt("SaveableData", 7);
  EXPECT_EQ(Print(), 3) << "a number is stored, and it is no record";
  EXPECT_NE(err.str().find("a number"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kestrabo
