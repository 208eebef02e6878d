// Feeds arbitrary input to the stored-record reader, both as the stored
// text and as the record's bytes. Whatever it refuses must say why; whatever
// it accepts must be one whole record that encodes back to itself.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "game/economy/detail/Base64.h"
#include "game/economy/detail/RecordCodec.h"

namespace {

using namespace kestrabo;

void Check(const detail::DecodedRecord& read) {
  if (!read) {
    if (read.error == detail::RecordError::kNone) std::abort();  // a refusal always has a reason
    return;
  }
  if (read.record->CollectedSkins.size() > detail::kMaxCollectedSkins) std::abort();
  const std::vector<uint8_t> again = detail::EncodeRecord(*read.record);
  const detail::DecodedRecord back = detail::DecodeRecord(again);
  if (!back || detail::EncodeRecord(*back.record) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // One text per byte string: a decoding encodes back to the very text.
  if (auto decoded = detail::Base64Decode(text); decoded && detail::Base64Encode(*decoded) != text) std::abort();

  Check(detail::DecodeStoredText(text));
  const detail::DecodedRecord raw = detail::DecodeRecord(bytes);
  Check(raw);
  // The current layout has one encoding per record.
  if (raw && raw.version == detail::kRecordVersion &&
      detail::EncodeRecord(*raw.record) != std::vector<uint8_t>(bytes.begin(), bytes.end()))
    std::abort();
  return 0;
}
