#include "game/economy/SaveLoadManager.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/SoundManager.h"
#include "game/common/SoundFXTypes.h"
#include "game/economy/detail/Base64.h"
#include "game/economy/detail/RecordCodec.h"

namespace kestrabo {

namespace {
// 0001-01-01 to 1970-01-01 in 100-nanosecond ticks.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
}  // namespace

int64_t SaveLoadManager::ToTicks(engine::Clock::TimePoint t) {
  return std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count() + kUnixEpochTicks;
}

engine::Clock::TimePoint SaveLoadManager::FromTicks(int64_t ticks) {
  return engine::Clock::TimePoint(std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
      Ticks(ticks - kUnixEpochTicks)));
}

std::string SaveLoadManager::SaveToStringBinary(const DataToSave& o) {
  return detail::Base64Encode(detail::EncodeRecord(o));
}

std::optional<DataToSave> SaveLoadManager::LoadBinaryFromString(const std::string& str) {
  auto bytes = detail::Base64Decode(str);
  if (!bytes) return std::nullopt;
  return detail::DecodeRecord(*bytes);
}

void SaveLoadManager::Save() {
  if (!LastSavedData) return;  // cleared: nothing to store until a new record exists
  LastSavedData->LastTimestamp = ToTicks(runtime().clock().UtcNow());
  const std::string text = SaveToStringBinary(*LastSavedData);
  if (!runtime().hasPrefs()) return;
  // The store keeps the previous record intact when a write fails; say so
  // rather than pretend the progress is safe.
  engine::PrefsWriteResult written = runtime().prefs().SetString(SaveableDataKey, text);
  if (!written.ok) engine::Log::Write("save", "Progress not saved: " + written.error);
}

void SaveLoadManager::IncreaseMoneyAndSave(int ChangeMoneyAmount, bool PlaySound) {
  if (!LastSavedData) return;
  if (PlaySound && SoundManager::instance) SoundManager::instance->PlayAudio(SoundFXTypes::ItemBuying);
  // No floor and no ceiling by design, but a sum past the 32-bit range would
  // wrap a rich player's coins negative: it stops at the range's ends.
  const int64_t sum = int64_t{LastSavedData->Money} + ChangeMoneyAmount;
  LastSavedData->Money = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max()));
  Save();
}

}  // namespace kestrabo
