#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/DataToSave.h"

namespace kestrabo::detail {

// The progress record's bytes, little-endian throughout.
//
// Layout 2 (written now):
//   "KSPR"                    4 bytes, marks a progress record
//   version                   u16
//   body length               u32
//   body                      every field in declaration order; a list is a
//                             u32 count and its entries, a counter a presence
//                             byte followed, when present, by its three fields
//   CRC-32                    u32, of every byte before it
// Later layouts keep this frame (mark, version, length, checksum) so that a
// game can tell a newer record, which it must leave alone, from damage.
//
// Layout 1 (the first release): one byte 1, then the same body, no frame.
// It still loads; a save rewrites it as layout 2.
inline constexpr uint16_t kRecordVersion = 2;
inline constexpr uint8_t kLegacyRecordFormat = 1;
inline constexpr char kRecordMark[4] = {'K', 'S', 'P', 'R'};
inline constexpr size_t kFrameBytes = 4 + 2 + 4 + 4;
// More skins than exist in any shop: a longer list is damage, not progress.
inline constexpr uint32_t kMaxCollectedSkins = 4096;

enum class RecordError {
  kNone,
  kNotBase64,       // the stored text is not standard Base64
  kEmpty,           // no bytes at all
  kNotARecord,      // neither layout's mark
  kTooShort,        // the bytes end before the record does
  kTrailingBytes,   // bytes after the end of the record
  kBadChecksum,     // the bytes were changed after they were written
  kNewerVersion,    // an intact record of a layout this game does not know yet
  kUnknownVersion,  // a layout number no game ever wrote
  kListPastEnd,     // a list claims more entries than the bytes hold
  kBadValue,        // a yes/no byte that is neither 0 nor 1
  kNotText,         // the store holds a number, not text, under the key
};

struct DecodedRecord {
  std::optional<DataToSave> record;
  RecordError error = RecordError::kNone;
  uint32_t version = 0;  // the layout read, when known

  explicit operator bool() const { return record.has_value(); }
  // Why the record does not read, in words for a log line.
  std::string Describe() const;
};

// Always the current layout.
std::vector<uint8_t> EncodeRecord(const DataToSave& record);
// Either layout; anything that is not one whole, intact record is refused
// with the reason.
DecodedRecord DecodeRecord(std::span<const uint8_t> bytes);
// The stored form: Base64 text of the record's bytes.
DecodedRecord DecodeStoredText(std::string_view text);

}  // namespace kestrabo::detail
