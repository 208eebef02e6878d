/*
 * Folds integers and flags byte by byte into a running FNV-1a hash. The order, width and number of
 * the values are part of the result, so changing them makes new fingerprints incomparable with
 * stored ones.
 */
#include "game/autoplay/StateHash.h"

#include <fmt/format.h>

#include <cstring>

#include "game/economy/DataToSave.h"

namespace kestrabo {

void StateHash::AddByte(uint8_t b) {
  hash_ ^= b;
  hash_ *= 0x100000001b3ull;  // FNV-1a 64 prime
}

void StateHash::AddInt(int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  // Shifts pick the bytes, lowest first, whatever the machine's own byte order: 258 goes in as 2,
  // 1 and six zeros.
  for (int i = 0; i < 8; ++i) AddByte(static_cast<uint8_t>(u >> (8 * i)));
}

void StateHash::AddLevel(int GameLevel, LevelType levelType, bool finished, bool failed) {
  AddInt(GameLevel);
  AddInt(static_cast<int>(levelType));
  AddByte(finished);
  AddByte(failed);
}

void StateHash::AddRecord(const DataToSave& r) {
  AddInt(r.Money);
  AddInt(r.GameLevel);
  AddInt(r.PowerLevel);
  AddInt(r.SizeLevel);
  AddInt(r.IdleCashLevel);
  AddInt(r.CurrentSkin);
  AddInt(static_cast<int64_t>(r.CollectedSkins.size()));
  for (int32_t skin : r.CollectedSkins) AddInt(skin);
  AddByte(r.BonusFinished);
  for (const auto* counter : {&r.ExploGun, &r.ShotGun, &r.MachGun, &r.Granade, &r.Laser, &r.GoTru}) {
    // The presence byte keeps a missing counter distinct from one that is there but all zero.
    AddByte(*counter != nullptr);
    if (!*counter) continue;
    const ProjCounter& c = **counter;
    AddByte(c.Activated);
    AddInt(c.Count);
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof c.RemainTimeNorm);
    std::memcpy(&bits, &c.RemainTimeNorm, sizeof bits);
    AddInt(bits);
  }
}

std::string StateHash::Hex() const {
  return fmt::format("{:016x}", hash_);
}

}  // namespace kestrabo
