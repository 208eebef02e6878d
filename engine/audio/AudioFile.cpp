/*
 * Turns WAV or Ogg Vorbis bytes into clips of interleaved 16-bit samples, and writes clips back
 * out as 16-bit PCM WAV. Load reads a file whole and passes it to Decode, which picks the decoder
 * from the first four bytes, not from the file name. Each decoder checks channels and sample rate
 * first, then returns either a clip known by its length alone or one with its samples. A failure
 * is a null clip with a message that starts with the clip's name; a success has an empty message.
 */
#include "engine/audio/AudioFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

// Both limits are inclusive, in Hz. Both decoders enforce them, so a clip made here never has a
// zero rate, which its length in seconds divides by.
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters: 44 AC
// reads as 0xAC44, 44100.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would not fit a
  // signed int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

int16_t FromFloat(double v) {
  // Only NaN differs from itself. It must go before the clamp, whose comparisons would let it
  // through to the rounding.
  if (!(v == v)) return 0;
  v = v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v);
  // Full scale maps to 32767 on both sides, so -1.0 gives -32767 and -32768 is never produced.
  return static_cast<int16_t>(std::lround(v * 32767.0));
}

AudioFile::Result Fail(std::string name, std::string why) {
  return {nullptr, name + ": " + why};
}

enum class SampleKind { kPcm, kFloat };

}  // namespace

AudioFile::Result AudioFile::Decode(std::span<const uint8_t> bytes, std::string name, Content content) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, std::move(name), content);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, std::move(name), content);
  return Fail(std::move(name), "not a WAV or Ogg Vorbis file");
}

AudioFile::Result AudioFile::DecodeWav(std::span<const uint8_t> bytes, std::string name, Content content) {
  const uint8_t* p = bytes.data();
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return Fail(std::move(name), "not a WAV file");

  bool haveFormat = false;
  SampleKind kind = SampleKind::kPcm;
  int channels = 0, bits = 0, blockAlign = 0;
  uint32_t frequency = 0;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;

  // Chunks follow each other, each padded to an even size. The RIFF size
  // field is often wrong in the wild, so the real file size bounds the walk.
  size_t offset = 12;
  // Runs only while a whole 8-byte chunk header is left, and ends at the first data chunk;
  // whatever follows that chunk is not read.
  while (offset + 8 <= n && !data) {
    const uint8_t* chunk = p + offset;
    // Held in 64 bits so that rounding a size of 0xFFFFFFFF up to even below cannot wrap to zero.
    const uint64_t size = U32(chunk + 4);
    const size_t body = offset + 8;
    const size_t available = n - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below fill exactly 16 bytes, so a shorter chunk, or one running past the
      // file, is refused before they are touched.
      if (size < 16 || size > available) return Fail(std::move(name), "damaged format chunk");
      const uint8_t* f = p + body;
      uint16_t tag = U16(f);
      channels = U16(f + 2);
      frequency = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      // 0xFFFE marks the extensible format, which keeps its real encoding tag at byte 24 of a
      // chunk of at least 40 bytes.
      if (tag == 0xFFFE) {
        if (size < 40) return Fail(std::move(name), "damaged extensible format chunk");
        tag = U16(f + 24);  // the first two bytes of the sub-format GUID
      }
      if (tag == 1)
        kind = SampleKind::kPcm;
      else if (tag == 3)
        kind = SampleKind::kFloat;
      else
        return Fail(std::move(name), "unsupported WAV encoding " + std::to_string(tag));
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(std::move(name), "sample data before the format chunk");
      data = p + body;
      // A file cut short keeps the samples it has.
      dataBytes = static_cast<size_t>(std::min<uint64_t>(size, available));
    } else if (size > available) {
      // An oversized chunk of another kind leaves nothing to walk to; the checks after the loop
      // report what had not been found by then.
      break;
    }
    // A chunk of 5 bytes advances by 6. The clamp covers a last odd chunk with no padding byte, so
    // the offset never passes the end of the file.
    offset = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1), available));
  }
  if (!haveFormat) return Fail(std::move(name), "no format chunk");
  if (!data) return Fail(std::move(name), "no sample data");
  if (channels != 1 && channels != 2)
    return Fail(std::move(name), std::to_string(channels) + " channels (only mono and stereo are played)");
  if (frequency < kMinFrequency || frequency > kMaxFrequency)
    return Fail(std::move(name), "sample rate " + std::to_string(frequency) + " Hz is out of range");
  const bool bitsOk =
      kind == SampleKind::kPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
  if (!bitsOk) return Fail(std::move(name), std::to_string(bits) + "-bit samples are not supported");
  const int width = bits / 8;
  // Past this check the block size is 1 to 16 bytes, never zero, so it can be divided by.
  if (blockAlign != width * channels) return Fail(std::move(name), "inconsistent block size");

  // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames of 4
  // bytes, so 4 samples.
  const size_t count = dataBytes / static_cast<size_t>(blockAlign) * static_cast<size_t>(channels);
  if (content == Content::LengthOnly)
    return {std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(frequency),
                                        static_cast<int64_t>(count / static_cast<size_t>(channels))),
            {}};
  std::vector<int16_t> pcm(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = data + i * static_cast<size_t>(width);
    if (kind == SampleKind::kFloat) {
      if (width == 4) {
        uint32_t raw = U32(s);
        float f;
        std::memcpy(&f, &raw, 4);
        pcm[i] = FromFloat(f);
      } else {
        uint64_t raw = U32(s) | (static_cast<uint64_t>(U32(s + 4)) << 32);
        double d;
        std::memcpy(&d, &raw, 8);
        pcm[i] = FromFloat(d);
      }
      continue;
    }
    switch (width) {
      case 1:
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        pcm[i] = static_cast<int16_t>((s[0] - 128) * 256);
        break;
      case 2:
        pcm[i] = static_cast<int16_t>(U16(s));
        break;
      case 3:
        // Skips the lowest byte and keeps the upper two, so 0x123456 becomes 0x1234, cut rather
        // than rounded.
        pcm[i] = static_cast<int16_t>(U16(s + 1));
        break;
      default:
        pcm[i] = static_cast<int16_t>(U16(s + 2));
        break;
    }
  }
  return {std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(frequency), std::move(pcm)), {}};
}

namespace {

// libvorbisfile reads through these, straight from the bytes in memory.
struct MemoryStream {
  const uint8_t* data;
  size_t size;
  // Never greater than size: the read and seek callbacks both keep it so, and the subtraction in
  // ReadMemory relies on it.
  size_t pos;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  if (size == 0 || count == 0) return 0;
  const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
  // Only whole items are copied: with 10 bytes left and items of 4, it copies 8 and returns 2. At
  // the end it returns 0, as fread does.
  const size_t bytes = std::min(wanted, m->size - m->pos) / size * size;
  std::memcpy(out, m->data + m->pos, bytes);
  m->pos += bytes;
  return bytes / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryStream*>(source);
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = static_cast<int64_t>(m->pos);
      break;
    case SEEK_END:
      base = static_cast<int64_t>(m->size);
      break;
    default:
      return -1;
  }
  // Compared against the room on either side of base, so base + offset is never computed for a
  // wild offset. Seeking exactly to the end is allowed; a refused seek leaves the position alone.
  if (offset < -base || offset > static_cast<int64_t>(m->size) - base) return -1;
  m->pos = static_cast<size_t>(base + offset);
  return 0;
}

long TellMemory(void* source) {
  return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

}  // namespace

AudioFile::Result AudioFile::DecodeOgg(std::span<const uint8_t> bytes, std::string name, Content content) {
  if (bytes.size() > kMaxFileBytes) return Fail(std::move(name), "file too large");
  MemoryStream stream{bytes.data(), bytes.size(), 0};
  OggVorbis_File file;
  // The null entry is the close callback: the bytes belong to the caller, so there is nothing to
  // close.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
    return Fail(std::move(name), "not a readable Ogg Vorbis stream");
  // Created only once the open has succeeded, so that every later return, failures included, frees
  // the decoder's state.
  struct Close {
    OggVorbis_File* f;
    ~Close() { ov_clear(f); }
  } owned{&file};
  const vorbis_info* info = ov_info(&file, -1);
  if (!info) return Fail(std::move(name), "not a readable Ogg Vorbis stream");
  const int channels = info->channels;
  const long frequency = info->rate;
  if (channels != 1 && channels != 2)
    return Fail(std::move(name), std::to_string(channels) + " channels (only mono and stereo are played)");
  if (frequency < kMinFrequency || frequency > kMaxFrequency)
    return Fail(std::move(name), "sample rate " + std::to_string(frequency) + " Hz is out of range");

  // Decoded piece by piece, so a small file that claims hours of sound
  // cannot make us allocate them.
  const size_t limit =
      static_cast<size_t>(kMaxSeconds) * static_cast<size_t>(frequency) * static_cast<size_t>(channels);
  if (content == Content::LengthOnly) {
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    // Covers an empty stream as well as the negative error code ov_pcm_total gives when it cannot
    // tell the length.
    if (frames <= 0) return Fail(std::move(name), "no sound in the Ogg Vorbis stream");
    // The limit counts samples over all channels, so frames are multiplied up before the
    // comparison.
    if (static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels) > limit)
      return Fail(std::move(name), "longer than " + std::to_string(kMaxSeconds) + " seconds");
    return {std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(frequency),
                                        static_cast<int64_t>(frames)),
            {}};
  }
  std::vector<int16_t> pcm;
  char block[16384];
  int holes = 0;
  for (;;) {
    int section = 0;
    const long got = ov_read(&file, block, sizeof block, 0 /* little endian */, 2, 1, &section);
    if (got == 0) break;
    // Holes are counted over the whole stream, not in a row. The 64th is not skipped: it falls
    // through to the next line, where its negative code fails the decode.
    if (got == OV_HOLE && ++holes < 64) continue;  // a lost page; decoding goes on after it
    if (got < 0) return Fail(std::move(name), "damaged Ogg Vorbis stream");
    // A chained stream may change its layout part way; we play one layout.
    const vorbis_info* now = ov_info(&file, section);
    if (!now || now->channels != channels || now->rate != frequency)
      return Fail(std::move(name), "the stream changes its channels or rate part way");
    const size_t samples = static_cast<size_t>(got) / sizeof(int16_t);
    const size_t at = pcm.size();
    pcm.resize(at + samples);
    std::memcpy(pcm.data() + at, block, samples * sizeof(int16_t));
    // Checked after each block, so the buffer passes the limit by at most one block, 8192 samples.
    if (pcm.size() > limit) return Fail(std::move(name), "longer than " + std::to_string(kMaxSeconds) + " seconds");
  }
  if (pcm.empty()) return Fail(std::move(name), "no sound in the Ogg Vorbis stream");
  return {std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(frequency), std::move(pcm)), {}};
}

AudioFile::Result AudioFile::Load(const std::filesystem::path& file, std::string name, Content content) {
  // A pipe or a device in the sound folder is refused, never waited on.
  std::string text, error;
  RegularFile::Problem problem = RegularFile::Problem::kNone;
  if (!RegularFile::ReadAll(file, &text, &error, kMaxFileBytes, &problem))
    return Fail(std::move(name), problem == RegularFile::Problem::kTooLarge
                                     ? std::string("file too large")
                                     : "cannot read " + file.string() + ": " + error);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return Decode(bytes, std::move(name), content);
}

// Writes only the samples the clip holds; a streamed clip or one known by its length alone gives a
// bare 44-byte header.
std::vector<uint8_t> AudioFile::EncodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.data().size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, static_cast<uint32_t>(clip.channels()));
  PutU32(out, static_cast<uint32_t>(clip.frequency()));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  PutU32(out, static_cast<uint32_t>(clip.frequency() * clip.channels() * 2));
  PutU16(out, static_cast<uint32_t>(clip.channels() * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (int16_t s : clip.data()) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

bool AudioFile::SaveWav(const AudioClip& clip, const std::filesystem::path& file, std::string* error) {
  auto bytes = EncodeWav(clip);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after the close, which flushes, so a failed open, write or flush all end up here. The
  // error pointer may be null, and is left untouched on success.
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
