/*
 * Pins down the stored form of a record from the inside out: Base64 text, checksum, frame and
 * fields. Records are encoded, sometimes changed at known offsets, and decoded again, and the
 * tests compare either the fields or the RecordError that comes back. A framed record is a
 * four-byte mark, a version, a body length, the body and a checksum; the first layout has only a
 * version byte before its body. A change to the codec that breaks these tests would also break
 * progress that players have already stored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/economy/SaveLoadManager.h"
#include "game/economy/detail/Base64.h"
#include "game/economy/detail/Crc32.h"
#include "game/economy/detail/RecordCodec.h"
#include "tests/game/economy/EconomyFixture.h"

namespace kestrabo {
namespace {

using detail::RecordError;

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// The frame's offsets in layout 2.
constexpr size_t kVersionAt = 4;
constexpr size_t kLengthAt = 6;
constexpr size_t kBodyAt = 10;
// Offsets inside the body.
constexpr size_t kSkinCountInBody = 5 * 4 + 8 + 4;

// Writes the lowest byte first whatever the machine's own byte order: 0x7FFFFFFF becomes FF FF FF
// 7F.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// Makes the checksum right again after a deliberate change, so that the
// change itself is what the decoder meets.
void Reseal(std::vector<uint8_t>& b) {
  // The checksum does not cover itself, so the last four bytes are left out. The buffer must hold
  // at least those four.
  PutU32(b, b.size() - 4, detail::Crc32(std::span(b).first(b.size() - 4)));
}

TEST(Base64, StandardAlphabetWithPadding) {
  // The last pair is there for the two symbols in which Base64 variants differ: FB FF BF splits
  // into the values 62, 63, 62, 63, written as + and / in turn.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/"},
  };
  for (auto [plain, text] : cases) {
    EXPECT_EQ(detail::Base64Encode(Bytes(plain)), text);
    auto back = detail::Base64Decode(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, Bytes(plain));
  }
}

TEST(Base64, RejectsAnythingElse) {
  // Besides missing padding, foreign symbols and text after the padding, unused bits must be zero.
  // In "Zh==" the h is 33, one more than the g in "Zg==", and that extra bit belongs to no byte.
  // Refusing it leaves a single valid text for any bytes.
  const char* bad[] = {"Zg=", "Zg", "Zm9v\n", "Zm-v", "Zm_v", "Z===", "Zg==Zg==", "=Zg=", "Zh==", "Zm9=", " Zm9"};
  for (const char* text : bad) EXPECT_FALSE(detail::Base64Decode(text)) << text;
}

TEST(Crc32, MatchesTheStandardCheckValue) {
  // The published check value of CRC-32 for these nine digits. It shows that the polynomial, the
  // bit order and the final inversion are the usual ones.
  EXPECT_EQ(detail::Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(detail::Crc32({}), 0u);
}

TEST(StoredRecord, EveryFieldComesBack) {
  const DataToSave d = test::SampleRecord();
  const std::string text = SaveLoadManager::SaveToStringBinary(d);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  auto back = SaveLoadManager::LoadBinaryFromString(text);
  ASSERT_TRUE(back);
  test::ExpectSameRecord(*back, d);
}

TEST(StoredRecord, AnyRecordComesBackExactly) {
  // The fixed seed repeats the same records on each run with the same library, so the index in a
  // failure message leads back to the record.
  std::mt19937 g(20240203);
  for (int i = 0; i < 2000; ++i) {
    const DataToSave d = test::RandomRecord(g);
    const std::vector<uint8_t> bytes = detail::EncodeRecord(d);
    const detail::DecodedRecord back = detail::DecodeRecord(bytes);
    ASSERT_TRUE(back) << "record " << i << ": " << back.Describe();
    test::ExpectSameRecord(*back.record, d, "record " + std::to_string(i));
    // One encoding per record: encoding what was read gives the same bytes.
    ASSERT_EQ(detail::EncodeRecord(*back.record), bytes) << "record " << i;
  }
}

// Written by the first release of the game (layout 1, no checksum).
constexpr const char* kFirstLayoutText =
    "AdIEAAAJAAAAAwAAAAEAAAACAAAAewCc6GoN3AgEAAAAAwAAAAAAAAAEAAAABwAAAAEBAQwAAAAAAAAAAQAAAAAAAAAAAAEAAwAAAAAAAD8AAAA=";

TEST(StoredRecord, ARecordOfTheFirstLayoutStillLoads) {
  const detail::DecodedRecord read = detail::DecodeStoredText(kFirstLayoutText);
  ASSERT_TRUE(read) << read.Describe();
  EXPECT_EQ(read.version, 1u);
  // Starts from the defaults because the counters not listed below must come back with their
  // default values.
  DataToSave want = DataToSave::SceneDefault();
  want.Money = 1234;
  want.GameLevel = 9;
  want.PowerLevel = 3;
  want.SizeLevel = 1;
  want.IdleCashLevel = 2;
  want.LastTimestamp = 638400000000000123;
  want.CurrentSkin = 4;
  want.CollectedSkins = {0, 4, 7};
  want.BonusFinished = true;
  want.ExploGun->Activated = true;
  want.ExploGun->Count = 12;
  want.MachGun->Count = 3;
  want.MachGun->RemainTimeNorm = 0.5f;
  want.Granade.reset();
  test::ExpectSameRecord(*read.record, want);
  // Saving it again writes the current layout.
  const std::vector<uint8_t> now = detail::EncodeRecord(*read.record);
  EXPECT_EQ(std::string(now.begin(), now.begin() + 4), "KSPR");
  EXPECT_EQ(now[kVersionAt], detail::kRecordVersion);
}

TEST(StoredRecord, EveryTruncationIsRefused) {
  const std::vector<uint8_t> layouts[] = {detail::EncodeRecord(test::SampleRecord()),
                                          *detail::Base64Decode(kFirstLayoutText)};
  for (const auto& whole : layouts)
    for (size_t n = 0; n < whole.size(); ++n) {
      const detail::DecodedRecord read = detail::DecodeRecord(std::span(whole.data(), n));
      EXPECT_FALSE(read) << "first " << n << " of " << whole.size() << " bytes";
      // A cut record must not pass for a newer one, since that answer locks the storage and stops
      // saving, while damage is set aside and play continues to be saved.
      EXPECT_NE(read.error, RecordError::kNewerVersion) << n;
    }
  // And as stored text cut anywhere: never a record.
  const std::string text = SaveLoadManager::SaveToStringBinary(test::SampleRecord());
  // A cut within a group of four characters breaks the Base64. A cut between groups decodes well
  // but yields too few bytes, so the decoder has to notice it.
  for (size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(SaveLoadManager::LoadBinaryFromString(text.substr(0, n))) << n;
}

TEST(StoredRecord, EveryChangedBitIsCaught) {
  const std::vector<uint8_t> whole = detail::EncodeRecord(test::SampleRecord());
  for (size_t at = 0; at < whole.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<uint8_t> damaged = whole;
      damaged[at] ^= uint8_t(1u << bit);
      const detail::DecodedRecord read = detail::DecodeRecord(damaged);
      ASSERT_FALSE(read) << "byte " << at << " bit " << bit;
      // A flipped bit in the version field can make the number larger. The checksum must therefore
      // be looked at before the version is believed, or damage would lock the storage.
      ASSERT_NE(read.error, RecordError::kNewerVersion) << "byte " << at << " bit " << bit;
    }
}

TEST(StoredRecord, DamageIsRefusedWithItsReason) {
  const std::vector<uint8_t> whole = detail::EncodeRecord(test::SampleRecord());
  const size_t skinCountAt = kBodyAt + kSkinCountInBody;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    RecordError error;
  };
  // The cases show the order of the checks. Wrong lengths are reported without a new checksum, so
  // they are found before it. Changes to the version or the body need Reseal, or they would all
  // end as kBadChecksum.
  const Case cases[] = {
      {"nothing", [](auto& b) { b.clear(); }, RecordError::kEmpty},
      {"another mark", [](auto& b) { b[0] = 'X'; }, RecordError::kNotARecord},
      {"a checksum off by one", [](auto& b) { b.back() ^= 1; }, RecordError::kBadChecksum},
      {"a byte too many", [](auto& b) { b.push_back(0); }, RecordError::kTrailingBytes},
      {"a body length far past the end", [](auto& b) { PutU32(b, kLengthAt, 0xFFFFFFF0u); }, RecordError::kTooShort},
      {"a body length one short", [](auto& b) { PutU32(b, kLengthAt, uint32_t(b.size() - detail::kFrameBytes - 1)); },
       RecordError::kTrailingBytes},
      {"a body cut by a byte in a sound frame",
       [](auto& b) {
         // The fifth byte from the end is the last of the body. With length and checksum made to
         // fit again, the frame is sound and only the fields inside run out.
         b.erase(b.end() - 5);
         PutU32(b, kLengthAt, uint32_t(b.size() - detail::kFrameBytes));
         Reseal(b);
       },
       RecordError::kTooShort},
      {"a skin count far past the end",
       [&](auto& b) {
         PutU32(b, skinCountAt, 0x7FFFFFFFu);
         Reseal(b);
       },
       RecordError::kListPastEnd},
      {"a skin count one past the end",
       [&](auto& b) {
         // Counts the bytes between the list count and the checksum, divides by the 4 bytes of a
         // skin and adds one. With 50 bytes left, 12 skins would fit and 13 is written, which
         // catches a limit that is off by one.
         PutU32(b, skinCountAt, uint32_t((b.size() - 4 - (skinCountAt + 4)) / 4 + 1));
         Reseal(b);
       },
       RecordError::kListPastEnd},
      {"a yes/no byte of 2",
       [&](auto& b) {
         // The flag follows the count and the sample's three skins. The assertion checks that the
         // byte there really is the sample's true, so a moved field fails here instead of testing
         // the wrong byte.
         const size_t bonusAt = skinCountAt + 4 + 3 * 4;
         ASSERT_EQ(b[bonusAt], 1);
         b[bonusAt] = 2;
         Reseal(b);
       },
       RecordError::kBadValue},
      {"layout 0",
       [](auto& b) {
         b[kVersionAt] = 0;
         Reseal(b);
       },
       RecordError::kUnknownVersion},
      {"layout 1 inside the frame",
       [](auto& b) {
         // The first layout has no frame at all, so a frame that claims version 1 is not accepted
         // as an old record.
         b[kVersionAt] = 1;
         Reseal(b);
       },
       RecordError::kUnknownVersion},
      {"a newer layout",
       [](auto& b) {
         b[kVersionAt] = detail::kRecordVersion + 1;
         Reseal(b);
       },
       RecordError::kNewerVersion},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = whole;
    c.damage(b);
    const detail::DecodedRecord read = detail::DecodeRecord(b);
    EXPECT_FALSE(read) << c.what;
    EXPECT_EQ(read.error, c.error) << c.what << ": " << read.Describe();
    EXPECT_FALSE(read.Describe().empty());
  }

  // The first layout, with its list count far past the end.
  std::vector<uint8_t> first = *detail::Base64Decode(kFirstLayoutText);
  // The body starts right after the single version byte here, which puts the count at 33. There is
  // no checksum to renew.
  PutU32(first, 1 + kSkinCountInBody, 0xFFFFFFFFu);
  EXPECT_EQ(detail::DecodeRecord(first).error, RecordError::kListPastEnd);

  EXPECT_EQ(detail::DecodeStoredText("not base64!").error, RecordError::kNotBase64);
  EXPECT_EQ(detail::DecodeStoredText("").error, RecordError::kEmpty);
}

TEST(StoredRecord, TimestampsAreUtcTicksSinceYearOne) {
  const engine::Clock::TimePoint unixEpoch{};
  EXPECT_EQ(SaveLoadManager::ToTicks(unixEpoch), 621355968000000000);
  const engine::Clock::TimePoint t = unixEpoch + std::chrono::seconds(1700000000) + std::chrono::microseconds(5);
  // At ten million ticks a second, 1700000000 seconds are 17000000000000000 ticks, and 5
  // microseconds are 50 more.
  EXPECT_EQ(SaveLoadManager::ToTicks(t), 621355968000000000 + 17000000000000000 + 50);
  EXPECT_EQ(SaveLoadManager::FromTicks(SaveLoadManager::ToTicks(t)), t);
  // "Never saved" lies outside the clock's range: it clamps instead of wrapping.
  EXPECT_LT(SaveLoadManager::FromTicks(DataToSave::kNeverSaved), unixEpoch - std::chrono::hours(24 * 365 * 200));
}

}  // namespace
}  // namespace kestrabo
