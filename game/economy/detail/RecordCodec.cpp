#include "game/economy/detail/RecordCodec.h"

#include <bit>
#include <cstring>

namespace kestrabo::detail {

namespace {

class Writer {
 public:
  std::vector<uint8_t> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I64(int64_t v) {
    U32(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    U32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
  }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void Counter(const std::shared_ptr<ProjCounter>& c) {
    U8(c ? 1 : 0);
    if (!c) return;
    U8(c->Activated ? 1 : 0);
    I32(c->Count);
    F32(c->RemainTimeNorm);
  }
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == bytes_.size(); }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return bytes_[at_++];
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[at_++]) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int64_t I64() {
    uint64_t lo = U32();
    uint64_t hi = U32();
    return static_cast<int64_t>(lo | hi << 32);
  }
  float F32() { return std::bit_cast<float>(U32()); }
  bool Bool() {
    uint8_t v = U8();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  std::shared_ptr<ProjCounter> Counter() {
    if (!Bool()) return nullptr;
    auto c = std::make_shared<ProjCounter>();
    c->Activated = Bool();
    c->Count = I32();
    c->RemainTimeNorm = F32();
    return c;
  }
  bool Need(size_t n) {
    if (ok_ && bytes_.size() - at_ >= n) return true;
    ok_ = false;
    return false;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::vector<uint8_t> EncodeRecord(const DataToSave& r) {
  Writer w;
  w.U8(kRecordFormat);
  w.I32(r.Money);
  w.I32(r.GameLevel);
  w.I32(r.PowerLevel);
  w.I32(r.SizeLevel);
  w.I32(r.IdleCashLevel);
  w.I64(r.LastTimestamp);
  w.I32(r.CurrentSkin);
  w.U32(static_cast<uint32_t>(r.CollectedSkins.size()));
  for (int32_t s : r.CollectedSkins) w.I32(s);
  w.U8(r.BonusFinished ? 1 : 0);
  w.Counter(r.ExploGun);
  w.Counter(r.ShotGun);
  w.Counter(r.MachGun);
  w.Counter(r.Granade);
  w.Counter(r.Laser);
  w.Counter(r.GoTru);
  return std::move(w.bytes);
}

std::optional<DataToSave> DecodeRecord(std::span<const uint8_t> bytes) {
  Reader in(bytes);
  if (in.U8() != kRecordFormat) return std::nullopt;
  DataToSave r;
  r.Money = in.I32();
  r.GameLevel = in.I32();
  r.PowerLevel = in.I32();
  r.SizeLevel = in.I32();
  r.IdleCashLevel = in.I32();
  r.LastTimestamp = in.I64();
  r.CurrentSkin = in.I32();
  const uint32_t skins = in.U32();
  // Checked against what is left before anything is reserved.
  if (!in.ok() || skins > kMaxCollectedSkins || !in.Need(size_t{skins} * 4)) return std::nullopt;
  r.CollectedSkins.reserve(skins);
  for (uint32_t i = 0; i < skins; ++i) r.CollectedSkins.push_back(in.I32());
  r.BonusFinished = in.Bool();
  r.ExploGun = in.Counter();
  r.ShotGun = in.Counter();
  r.MachGun = in.Counter();
  r.Granade = in.Counter();
  r.Laser = in.Counter();
  r.GoTru = in.Counter();
  if (!in.ok() || !in.atEnd()) return std::nullopt;
  return r;
}

}  // namespace kestrabo::detail
