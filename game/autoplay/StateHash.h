#pragma once
#include <cstdint>
#include <string>

#include "game/common/LevelType.h"

namespace kestrabo {

class DataToSave;

// A fingerprint of what a run decided, folded in at each level end: the
// level's result and the progress record as it then stands. Runs with the
// same seed and starting data give the same fingerprint on every machine,
// compiler and build type, so the encoding is fixed (little-endian, floats
// by their bits) and nothing that follows the wall clock goes in.
class StateHash {
 public:
  void AddLevel(int GameLevel, LevelType levelType, bool finished, bool failed);
  // Every field but the save time.
  void AddRecord(const DataToSave& record);

  uint64_t value() const { return hash_; }
  std::string Hex() const;  // 16 lowercase hexadecimal digits

 private:
  void AddInt(int64_t v);
  void AddByte(uint8_t b);

  uint64_t hash_ = 0xcbf29ce484222325ull;  // FNV-1a 64 offset basis
};

}  // namespace kestrabo
