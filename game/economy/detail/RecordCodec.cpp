/*
 * Packs a progress record into framed bytes and reads it back, refusing damaged input with a
 * reason. Stored text goes through Base64 into DecodeRecord, which checks the frame before
 * ReadBody takes the fields. Writer and Reader handle the single values, and WriteBody and
 * ReadBody must name the fields in the same order. A record is handed out only when the whole body
 * has been read without an error.
 */
#include "game/economy/detail/RecordCodec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Compat.h"
#include "game/economy/detail/Base64.h"
#include "game/economy/detail/Crc32.h"

namespace kestrabo::detail {

namespace {

class Writer {
 public:
  std::vector<uint8_t> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  }
  // Overwrites four bytes that must already have been written; it does not grow the buffer.
  void PutU32At(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I64(int64_t v) {
    // The low half goes first. The value is made unsigned before the shift, so negative numbers
    // keep their bit pattern.
    U32(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    U32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
  }
  // Stores the bit pattern, so a float comes back exactly as it was.
  void F32(float v) { U32(engine::BitCast<uint32_t>(v)); }
  // An absent counter takes a single 0 byte, so a null pointer is still null after loading.
  void Counter(const std::shared_ptr<ProjCounter>& c) {
    U8(c ? 1 : 0);
    if (!c) return;
    U8(c->Activated ? 1 : 0);
    I32(c->Count);
    F32(c->RemainTimeNorm);
  }
};

// Reads until the first problem, then only remembers it: every later read
// gives 0, so the body reads straight through and is refused once at the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
  RecordError error() const { return error_; }
  bool ok() const { return error_ == RecordError::kNone; }
  size_t left() const { return bytes_.size() - at_; }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return bytes_[at_++];
  }
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint16_t v = uint16_t(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[at_++]) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int64_t I64() {
    // Two separate statements fix the order of the reads; within one expression the halves could
    // be read in either order.
    const uint64_t lo = U32();
    const uint64_t hi = U32();
    return static_cast<int64_t>(lo | hi << 32);
  }
  float F32() { return engine::BitCast<float>(U32()); }
  // After an earlier failure U8 gives 0, so this returns false and adds no error of its own.
  bool Bool() {
    const uint8_t v = U8();
    if (v > 1) Fail(RecordError::kBadValue);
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
  // Refuses every read once an error is set, even if enough bytes are left.
  bool Need(size_t n) {
    if (ok() && left() >= n) return true;
    Fail(RecordError::kTooShort);
    return false;
  }
  // Keeps the first error; later ones are mostly its consequences.
  void Fail(RecordError e) {
    if (ok()) error_ = e;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  RecordError error_ = RecordError::kNone;
};

// This order is the stored format. Moving, adding or removing a field makes existing records
// unreadable unless the layout number changes and ReadBody still handles the old one.
void WriteBody(Writer& w, const DataToSave& r) {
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
}

// The body is the same in layouts 1 and 2.
DecodedRecord ReadBody(std::span<const uint8_t> body, uint32_t version) {
  DecodedRecord out;
  out.version = version;
  Reader in(body);
  DataToSave r;
  r.Money = in.I32();
  r.GameLevel = in.I32();
  r.PowerLevel = in.I32();
  r.SizeLevel = in.I32();
  r.IdleCashLevel = in.I32();
  r.LastTimestamp = in.I64();
  r.CurrentSkin = in.I32();
  // A failed read gives 0 here, so the loop below does nothing and the error comes out at the end.
  const uint32_t skins = in.U32();
  // Checked against what is left before anything is reserved.
  if (in.ok() && (skins > kMaxCollectedSkins || in.left() / 4 < skins)) {
    // The test divides the bytes left instead of multiplying the count, so a huge count cannot
    // overflow: 10 bytes left hold at most 2 entries.
    out.error = RecordError::kListPastEnd;
    return out;
  }
  r.CollectedSkins.reserve(skins);
  for (uint32_t i = 0; i < skins && in.ok(); ++i) r.CollectedSkins.push_back(in.I32());
  r.BonusFinished = in.Bool();
  r.ExploGun = in.Counter();
  r.ShotGun = in.Counter();
  r.MachGun = in.Counter();
  r.Granade = in.Counter();
  r.Laser = in.Counter();
  r.GoTru = in.Counter();
  // Layout 1 carries no length, so this is the only place where its surplus bytes are noticed.
  if (in.ok() && in.left() != 0) in.Fail(RecordError::kTrailingBytes);
  if (!in.ok()) {
    out.error = in.error();
    return out;
  }
  out.record = std::move(r);
  return out;
}

DecodedRecord Refuse(RecordError e, uint32_t version = 0) {
  DecodedRecord out;
  out.error = e;
  out.version = version;
  return out;
}

}  // namespace

// Writes the frame with an empty length, appends the body, fills in the length and adds the
// checksum last, so that the checksum covers the final length too.
std::vector<uint8_t> EncodeRecord(const DataToSave& r) {
  Writer w;
  for (char c : kRecordMark) w.U8(static_cast<uint8_t>(c));
  w.U16(kRecordVersion);
  w.U32(0);  // the body's length, once known
  WriteBody(w, r);
  // The length sits at offset 6, after the mark and version; the 10 bytes taken off are mark,
  // version and length field.
  w.PutU32At(6, static_cast<uint32_t>(w.bytes.size() - 10));
  w.U32(Crc32(w.bytes));
  // The move is needed because a member of a local object is not moved on return by itself.
  return std::move(w.bytes);
}

DecodedRecord DecodeRecord(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return Refuse(RecordError::kEmpty);
  // The first byte tells the layouts apart, as layout 2 starts with 'K'. Layout 1 has no checksum,
  // so only the checks in ReadBody apply to it.
  if (bytes[0] == kLegacyRecordFormat) return ReadBody(bytes.subspan(1), kLegacyRecordFormat);

  // Compares no more bytes than there are, so a record cut off after "KS" is reported as too short
  // and not as something foreign.
  const size_t markBytes = std::min(bytes.size(), sizeof kRecordMark);
  if (std::memcmp(bytes.data(), kRecordMark, markBytes) != 0) return Refuse(RecordError::kNotARecord);
  if (bytes.size() < kFrameBytes) return Refuse(RecordError::kTooShort);
  Reader head(bytes.subspan(4, 6));
  const uint16_t version = head.U16();
  const uint32_t length = head.U32();
  // The length must fill the space exactly: 100 bytes leave room for a body of 86.
  const size_t room = bytes.size() - kFrameBytes;
  if (length > room) return Refuse(RecordError::kTooShort, version);
  if (length < room) return Refuse(RecordError::kTrailingBytes, version);
  const size_t crcAt = 10 + size_t{length};
  Reader tail(bytes.subspan(crcAt));
  // Checked before the version, so that a damaged version number is not taken for a newer layout.
  if (tail.U32() != Crc32(bytes.first(crcAt))) return Refuse(RecordError::kBadChecksum, version);
  if (version > kRecordVersion) return Refuse(RecordError::kNewerVersion, version);
  // Reached by a framed record with a number below 2; layout 1 is valid only without a frame.
  if (version != kRecordVersion) return Refuse(RecordError::kUnknownVersion, version);
  return ReadBody(bytes.subspan(10, length), version);
}

DecodedRecord DecodeStoredText(std::string_view text) {
  auto bytes = Base64Decode(text);
  if (!bytes) return Refuse(RecordError::kNotBase64);
  return DecodeRecord(*bytes);
}

std::string DecodedRecord::Describe() const {
  switch (error) {
    case RecordError::kNone:
      return "it reads";
    case RecordError::kNotBase64:
      return "the text is not Base64";
    case RecordError::kNotText:
      return "it is a number, not text";
    case RecordError::kEmpty:
      return "it is empty";
    case RecordError::kNotARecord:
      return "it is not a progress record";
    case RecordError::kTooShort:
      return "it is cut short";
    case RecordError::kTrailingBytes:
      return "it has bytes past its end";
    case RecordError::kBadChecksum:
      return "its checksum does not match";
    case RecordError::kNewerVersion:
      return "it was written by a newer version of the game (layout " + std::to_string(version) + ")";
    case RecordError::kUnknownVersion:
      return "its layout " + std::to_string(version) + " is unknown";
    case RecordError::kListPastEnd:
      return "a list runs past its end";
    case RecordError::kBadValue:
      return "a yes/no field holds another value";
  }
  return "it does not read";
}

}  // namespace kestrabo::detail
