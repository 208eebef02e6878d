// The record's stored form and its way to and from the preference store.
#include "game/economy/SaveLoadManager.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/detail/Base64.h"
#include "game/economy/detail/DateTimeText.h"
#include "game/economy/detail/RecordCodec.h"

namespace kestrabo {

namespace {
constexpr std::string_view kLog = "save";
// 0001-01-01 to 1970-01-01 in 100-nanosecond ticks.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
using ClockDuration = engine::Clock::TimePoint::duration;
}  // namespace

int64_t SaveLoadManager::ToTicks(engine::Clock::TimePoint t) {
  return std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count() + kUnixEpochTicks;
}

engine::Clock::TimePoint SaveLoadManager::FromTicks(int64_t ticks) {
  // The clock's time points span a few centuries around 1970; the record's
  // "never saved" (year 1) lies far outside them.
  const int64_t lo = std::chrono::duration_cast<Ticks>(ClockDuration::min()).count() + 1;
  const int64_t hi = std::chrono::duration_cast<Ticks>(ClockDuration::max()).count() - 1;
  const int64_t sinceEpoch =
      ticks < std::numeric_limits<int64_t>::min() + kUnixEpochTicks ? lo : std::clamp(ticks - kUnixEpochTicks, lo, hi);
  return engine::Clock::TimePoint(std::chrono::duration_cast<ClockDuration>(Ticks(sinceEpoch)));
}

std::string SaveLoadManager::SaveToStringBinary(const DataToSave& o) {
  return detail::Base64Encode(detail::EncodeRecord(o));
}

std::optional<DataToSave> SaveLoadManager::LoadBinaryFromString(const std::string& str) {
  return std::move(detail::DecodeStoredText(str).record);
}

std::string SaveLoadManager::BackupKey(const std::string& of) const {
  const std::string base = of + ".corrupt." + detail::CompactUtc(ToTicks(runtime().clock().UtcNow()));
  std::string key = base;
  for (int n = 2; runtime().prefs().HasKey(key); ++n) key = base + "-" + std::to_string(n);
  return key;
}

namespace {

// A stored record and how it reads. A value of another kind under the key
// is kept as its text, so that it is set aside like any unreadable text
// rather than taken for no record and overwritten.
struct StoredRecord {
  std::optional<std::string> text;
  detail::DecodedRecord read;
};

StoredRecord ReadStored(const engine::PlayerPrefs& prefs, const std::string& key) {
  StoredRecord s;
  if ((s.text = prefs.FindString(key))) {
    s.read = detail::DecodeStoredText(*s.text);
  } else if ((s.text = prefs.FindValueText(key))) {
    s.read.error = detail::RecordError::kNotText;
  }
  return s;
}

}  // namespace

void SaveLoadManager::Load() {
  if (!runtime().hasPrefs()) return;
  engine::PlayerPrefs& prefs = runtime().prefs();
  // The store's own trouble (kept aside, cannot be written) is for the
  // player to know from the start.
  if (!prefs.saveProblem().empty())
    SetNotice("Progress can't be saved: " + prefs.saveProblem());
  else if (!prefs.keptAside().empty())
    SetNotice("The saved data was damaged; the progress that could be read was recovered");
  LoadRecord(prefs);
  if (LastSavedData) AwaySince = LastSavedData->LastTimestamp;
}

void SaveLoadManager::LoadRecord(engine::PlayerPrefs& prefs) {
  const std::string previousKey = PreviousDataKey();
  StoredRecord newest = ReadStored(prefs, SaveableDataKey);
  StoredRecord previous = ReadStored(prefs, previousKey);
  if (!newest.text && !previous.text) return;  // a first start: the scene's record stays

  detail::DecodedRecord& read = newest.read;
  if (read) {
    LastSavedData = std::make_shared<DataToSave>(std::move(*read.record));
    storedLevel_ = LastSavedData->GameLevel;
    lastGoodText_ = *newest.text;
    return;
  }
  detail::DecodedRecord& fallback = previous.read;

  // A newer game's record is not ours to judge or to replace.
  if (read.error == detail::RecordError::kNewerVersion ||
      (!fallback && fallback.error == detail::RecordError::kNewerVersion)) {
    storageLocked_ = true;
    engine::Log::Write(kLog, "The stored progress was written by a newer version of the game (" +
                                 (read.error == detail::RecordError::kNewerVersion ? read : fallback).Describe() +
                                 "); it is left as it is, this run starts from a new record and saves nothing.");
    return;
  }

  // The newest record is missing or does not read: it is set aside, never
  // overwritten, and the previous record stands in for it when it reads.
  engine::PrefsBatch aside;
  std::string said;
  if (newest.text) {
    const std::string key = BackupKey(SaveableDataKey);
    aside.SetString(key, *newest.text);
    said = "The stored progress does not read (" + read.Describe() + "); it is kept under \"" + key + "\"";
  } else {
    said = "No progress is stored under \"" + SaveableDataKey + "\"";
  }
  if (fallback) {
    LastSavedData = std::make_shared<DataToSave>(std::move(*fallback.record));
    storedLevel_ = LastSavedData->GameLevel;
    lastGoodText_ = *previous.text;
    aside.SetString(SaveableDataKey, *previous.text);
    said += " and the previous record, saved " + detail::IsoUtc(LastSavedData->LastTimestamp) + ", is used.";
  } else {
    if (previous.text) {
      const std::string key = BackupKey(previousKey);
      aside.SetString(key, *previous.text);
      aside.DeleteKey(previousKey);
      said +=
          "; the previous record does not read either (" + fallback.Describe() + ") and is kept under \"" + key + "\"";
    }
    if (newest.text) aside.DeleteKey(SaveableDataKey);
    said += "; the game starts from a new record.";
  }
  // The player is told on screen, as of a damaged store, unless the store's
  // own trouble is said already.
  if (notice_.empty())
    SetNotice(fallback ? "The saved progress was damaged; the save before it was restored"
                       : "The saved progress could not be read; the game starts anew and keeps it aside");
  const engine::PrefsWriteResult kept = prefs.Commit(aside);
  if (!kept.ok) {
    pendingAside_ = aside;
    said += " Setting it aside failed for now (" + kept.error + "); the next save tries again.";
  }
  engine::Log::Write(kLog, said);
}

void SaveLoadManager::Save() {
  if (!LastSavedData) return;  // cleared: nothing to store until a new record exists
  LastSavedData->LastTimestamp = ToTicks(runtime().clock().UtcNow());
  const std::string text = SaveToStringBinary(*LastSavedData);
  if (!runtime().hasPrefs() || storageLocked_) return;

  // The old record becomes the previous one in the same transaction, so the
  // store always holds two records that read, or the old state untouched.
  engine::PrefsBatch batch = pendingAside_;
  if (!lastGoodText_.empty()) batch.SetString(PreviousDataKey(), lastGoodText_);
  batch.SetString(SaveableDataKey, text);
  const engine::PrefsWriteResult written = runtime().prefs().Commit(batch);
  // Kept in memory only, with the file out of reach, is no save either.
  const bool stored = written.ok && written.error.empty();
  if (stored) {
    storedLevel_ = LastSavedData->GameLevel;
    lastGoodText_ = text;
    pendingAside_ = engine::PrefsBatch();
    if (saveFailing_) {
      engine::Log::Write(kLog, "Progress saved again.");
      SetNotice("Progress is saved again");
    }
    saveFailing_ = false;
    return;
  }
  if (written.ok) {
    // The record is the store's newest value now, in memory: it is what the
    // file gets when it can be written again.
    lastGoodText_ = text;
    pendingAside_ = engine::PrefsBatch();
  }
  // A game that saves after every coin would say this hundreds of times.
  if (!saveFailing_) {
    engine::Log::Write(kLog,
                       "Progress not saved: " + written.error + ". The game goes on and tries again at every save.");
    // The record stays in the game and goes to the file with the first
    // save that finds room; levels are counted from 1 for the player.
    if (written.error == "the disk is full")
      SetNotice(storedLevel_ >= 0 ? "The disk is full: progress since level " + std::to_string(storedLevel_ + 1) +
                                        " is kept until there is room"
                                  : std::string("The disk is full: progress is kept until there is room"));
    else
      SetNotice("Progress can't be saved: " + written.error);
  }
  saveFailing_ = true;
}

void SaveLoadManager::SetNotice(std::string text) {
  notice_ = std::move(text);
  ++noticeSerial_;
}

void SaveLoadManager::ClearDataAndPlayerPreffs() {
  onClearSettingsPlayerPreffs.Raise();
  LastSavedData.reset();
  lastGoodText_.clear();
  storedLevel_ = -1;
  storageLocked_ = false;
  saveFailing_ = false;
  if (!runtime().hasPrefs()) return;
  // Text still waiting to be set aside is kept even now: it is not progress
  // this game can read, so erasing progress does not cover it.
  engine::PrefsBatch erase = pendingAside_;
  pendingAside_ = engine::PrefsBatch();
  erase.DeleteKey(SaveableDataKey);
  erase.DeleteKey(PreviousDataKey());
  const engine::PrefsWriteResult done = runtime().prefs().Commit(erase);
  if (!done.ok) engine::Log::Write(kLog, "Saved progress not erased: " + done.error);
}

}  // namespace kestrabo
