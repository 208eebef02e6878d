#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/SaveLoadManager.h"
#include "game/economy/detail/Base64.h"
#include "game/economy/detail/RecordCodec.h"

namespace kestrabo {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, StandardAlphabetWithPadding) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
  };
  for (auto [plain, text] : cases) {
    EXPECT_EQ(detail::Base64Encode(Bytes(plain)), text);
    auto back = detail::Base64Decode(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, Bytes(plain));
  }
}

TEST(Base64, RejectsAnythingElse) {
  const char* bad[] = {"Zg=", "Zg", "Zm9v\n", "Zm-v", "Zm_v", "Z===", "Zg==Zg==", "=Zg=", "Zh==", "Zm9=", " Zm9"};
  for (const char* text : bad) EXPECT_FALSE(detail::Base64Decode(text)) << text;
}

DataToSave Sample() {
  DataToSave d = DataToSave::SceneDefault();
  d.Money = -250;
  d.GameLevel = 37;
  d.PowerLevel = 4;
  d.SizeLevel = 2;
  d.IdleCashLevel = 9;
  d.LastTimestamp = 638400000000000123;
  d.CurrentSkin = 3;
  d.CollectedSkins = {0, 5, 3};
  d.BonusFinished = true;
  d.ExploGun->Activated = true;
  d.ExploGun->Count = -1;
  d.MachGun->Count = 40;
  d.MachGun->RemainTimeNorm = 0.25f;
  d.Granade.reset();
  d.Laser = std::make_shared<ProjCounter>();
  d.Laser->Count = 7;
  return d;
}

void ExpectCounter(const std::shared_ptr<ProjCounter>& a, const std::shared_ptr<ProjCounter>& b, const char* name) {
  ASSERT_EQ(bool(a), bool(b)) << name;
  if (!a) return;
  EXPECT_EQ(a->Activated, b->Activated) << name;
  EXPECT_EQ(a->Count, b->Count) << name;
  EXPECT_EQ(a->RemainTimeNorm, b->RemainTimeNorm) << name;
}

TEST(StoredRecord, EveryFieldComesBack) {
  const DataToSave d = Sample();
  const std::string text = SaveLoadManager::SaveToStringBinary(d);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  auto back = SaveLoadManager::LoadBinaryFromString(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Money, d.Money);
  EXPECT_EQ(back->GameLevel, d.GameLevel);
  EXPECT_EQ(back->PowerLevel, d.PowerLevel);
  EXPECT_EQ(back->SizeLevel, d.SizeLevel);
  EXPECT_EQ(back->IdleCashLevel, d.IdleCashLevel);
  EXPECT_EQ(back->LastTimestamp, d.LastTimestamp);
  EXPECT_EQ(back->CurrentSkin, d.CurrentSkin);
  EXPECT_EQ(back->CollectedSkins, d.CollectedSkins);
  EXPECT_EQ(back->BonusFinished, d.BonusFinished);
  ExpectCounter(back->ExploGun, d.ExploGun, "ExploGun");
  ExpectCounter(back->ShotGun, d.ShotGun, "ShotGun");
  ExpectCounter(back->MachGun, d.MachGun, "MachGun");
  ExpectCounter(back->Granade, d.Granade, "Granade");
  ExpectCounter(back->Laser, d.Laser, "Laser");
  ExpectCounter(back->GoTru, d.GoTru, "GoTru");
}

TEST(StoredRecord, DamagedRecordsReadAsNothing) {
  const std::vector<uint8_t> whole = detail::EncodeRecord(Sample());
  // Every truncation, and one byte too many.
  for (size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(detail::DecodeRecord(std::span(whole.data(), n))) << "first " << n << " bytes";
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  EXPECT_FALSE(detail::DecodeRecord(longer));

  std::vector<uint8_t> otherFormat = whole;
  otherFormat[0] = detail::kRecordFormat + 1;
  EXPECT_FALSE(detail::DecodeRecord(otherFormat));

  // A skin count far beyond the bytes that follow: refused before reserving.
  std::vector<uint8_t> hugeList = whole;
  const size_t countAt = 1 + 5 * 4 + 8 + 4;
  hugeList[countAt + 3] = 0x7F;
  EXPECT_FALSE(detail::DecodeRecord(hugeList));

  std::vector<uint8_t> notABool = whole;
  const size_t bonusAt = countAt + 4 + 3 * 4;
  ASSERT_EQ(notABool[bonusAt], 1);
  notABool[bonusAt] = 2;
  EXPECT_FALSE(detail::DecodeRecord(notABool));

  EXPECT_FALSE(SaveLoadManager::LoadBinaryFromString("not base64!"));
  EXPECT_FALSE(SaveLoadManager::LoadBinaryFromString(""));
}

TEST(StoredRecord, TimestampsAreUtcTicksSinceYearOne) {
  const engine::Clock::TimePoint unixEpoch{};
  EXPECT_EQ(SaveLoadManager::ToTicks(unixEpoch), 621355968000000000);
  const engine::Clock::TimePoint t = unixEpoch + std::chrono::seconds(1700000000) + std::chrono::microseconds(5);
  EXPECT_EQ(SaveLoadManager::ToTicks(t), 621355968000000000 + 17000000000000000 + 50);
  EXPECT_EQ(SaveLoadManager::FromTicks(SaveLoadManager::ToTicks(t)), t);
}

}  // namespace
}  // namespace kestrabo
