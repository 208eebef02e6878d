/*
 * These are shared helpers for tests of the saved progress: a log collector, ways to build and
 * compare whole records, and a fixture with a progress manager on an in-memory store. The fixture
 * puts the store and a fixed time into the runtime before it creates the manager. Tests then
 * change the live record, let the manager save, and decode the stored text again, so a change that
 * was never written shows up. A restart swaps the manager and keeps the store.
 */
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo::test {

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    // SetSink hands back the sink it replaces, and the destructor restores it, so nested captures
    // must end in reverse order. The lambda holds this object's address, which is why copying is
    // ruled out.
    previous_ = engine::Log::SetSink([this](std::string_view subsystem, std::string_view line) {
      lines.emplace_back(std::string(subsystem) + ": " + std::string(line));
    });
  }
  ~LogCapture() { engine::Log::SetSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Counts lines, not occurrences: a line that holds the text twice adds one. Lines start with
  // "subsystem: ", so a search may include that prefix.
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  engine::Log::Sink previous_;
};

// Two missing counters are equal; one missing and one present are not.
inline bool SameCounter(const std::shared_ptr<ProjCounter>& a, const std::shared_ptr<ProjCounter>& b) {
  if (!a || !b) return !a && !b;
  // By bits, a NaN equals the same NaN, while 0.0f and -0.0f differ.
  return a->Activated == b->Activated && a->Count == b->Count &&
         std::bit_cast<uint32_t>(a->RemainTimeNorm) == std::bit_cast<uint32_t>(b->RemainTimeNorm);
}

// Field by field; floats by their bits, so that even a NaN must come back as written.
inline void ExpectSameRecord(const DataToSave& a, const DataToSave& b, const std::string& what = "") {
  // EXPECT rather than ASSERT, so one run names every field that differs.
  EXPECT_EQ(a.Money, b.Money) << what;
  EXPECT_EQ(a.GameLevel, b.GameLevel) << what;
  EXPECT_EQ(a.PowerLevel, b.PowerLevel) << what;
  EXPECT_EQ(a.SizeLevel, b.SizeLevel) << what;
  EXPECT_EQ(a.IdleCashLevel, b.IdleCashLevel) << what;
  EXPECT_EQ(a.LastTimestamp, b.LastTimestamp) << what;
  EXPECT_EQ(a.CurrentSkin, b.CurrentSkin) << what;
  EXPECT_EQ(a.CollectedSkins, b.CollectedSkins) << what;
  EXPECT_EQ(a.BonusFinished, b.BonusFinished) << what;
  EXPECT_TRUE(SameCounter(a.ExploGun, b.ExploGun)) << what << " ExploGun";
  EXPECT_TRUE(SameCounter(a.ShotGun, b.ShotGun)) << what << " ShotGun";
  EXPECT_TRUE(SameCounter(a.MachGun, b.MachGun)) << what << " MachGun";
  EXPECT_TRUE(SameCounter(a.Granade, b.Granade)) << what << " Granade";
  EXPECT_TRUE(SameCounter(a.Laser, b.Laser)) << what << " Laser";
  EXPECT_TRUE(SameCounter(a.GoTru, b.GoTru)) << what << " GoTru";
}

// A record touching every field, with a counter missing and one extra.
inline DataToSave SampleRecord() {
  // ExploGun and MachGun are dereferenced below without a check, so the scene default must contain
  // both.
  DataToSave d = DataToSave::SceneDefault();
  d.Money = -250;
  d.GameLevel = 37;
  d.PowerLevel = 4;
  d.SizeLevel = 2;
  d.IdleCashLevel = 9;
  // At this size neighbouring doubles lie 128 apart, so an odd number like this one would not
  // survive a detour through floating point.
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

// Any record at all: extreme numbers, any float bits, any counters present.
inline DataToSave RandomRecord(std::mt19937& g) {
  // Picks evenly among 0 to 99, the three lowest values, the three highest, and any 32 bits.
  auto i32 = [&] {
    switch (g() % 4) {
      case 0:
        return int32_t(g() % 100);
      case 1:
        return std::numeric_limits<int32_t>::min() + int32_t(g() % 3);
      case 2:
        return std::numeric_limits<int32_t>::max() - int32_t(g() % 3);
      default:
        return static_cast<int32_t>(g());
    }
  };
  auto counter = [&]() -> std::shared_ptr<ProjCounter> {
    if (g() % 4 == 0) return nullptr;
    auto c = std::make_shared<ProjCounter>();
    c->Activated = g() % 2;
    c->Count = i32();
    c->RemainTimeNorm = std::bit_cast<float>(static_cast<uint32_t>(g()));
    return c;
  };
  DataToSave d;
  d.Money = i32();
  d.GameLevel = i32();
  d.PowerLevel = i32();
  d.SizeLevel = i32();
  d.IdleCashLevel = i32();
  // The first draw is widened before the shift, so its bits survive as the high half. The result
  // may be negative.
  d.LastTimestamp = static_cast<int64_t>(uint64_t(g()) << 32 | g());
  d.CurrentSkin = i32();
  // Zero to eleven skins, so empty lists turn up too; repeated and negative ids are allowed.
  d.CollectedSkins.resize(g() % 12);
  for (int32_t& s : d.CollectedSkins) s = i32();
  d.BonusFinished = g() % 2;
  d.ExploGun = counter();
  d.ShotGun = counter();
  d.MachGun = counter();
  d.Granade = counter();
  d.Laser = counter();
  d.GoTru = counter();
  return d;
}

// A run with an in-memory store and a progress manager on it.
struct SaveFixture : ::testing::Test {
  engine::Runtime rt;
  std::shared_ptr<engine::PlayerPrefs> prefs{engine::PlayerPrefs::OpenInMemory()};
  // Belongs to its scene object. Restart destroys that object, so a pointer or reference taken
  // earlier must not be used afterwards.
  SaveLoadManager* save = nullptr;

  SaveFixture() {
    rt.SetPrefs(prefs);
    // 2024-02-03 04:05:06 UTC.
    rt.clock().SetUtcNow(engine::Clock::TimePoint{} + std::chrono::seconds(1706933106));
    save = &rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
  }
  // A fresh scene's manager on the same store, as the next start makes it.
  SaveLoadManager& Restart() {
    // The old manager goes first, so there are never two of them on one store.
    rt.scene().DestroyImmediate(save->gameObject());
    save = &rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
    return *save;
  }
  // Gives nullopt both when the key is absent and when its text does not decode, so a test that
  // dereferences the result needs a readable save first.
  std::optional<DataToSave> Stored(std::string_view key = "SaveableData") const {
    auto text = prefs->FindString(key);
    if (!text) return std::nullopt;
    return SaveLoadManager::LoadBinaryFromString(*text);
  }
  // Keys that hold text set aside as unreadable.
  std::vector<std::string> KeptAside() const {
    std::vector<std::string> keys;
    for (auto& k : prefs->Keys())
      if (k.find(".corrupt.") != std::string::npos) keys.push_back(k);
    return keys;
  }
};

}  // namespace kestrabo::test
