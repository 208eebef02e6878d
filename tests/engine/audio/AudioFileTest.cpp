/*
 * Checks how sound files are turned into clips and back. WAV bytes are assembled in memory by a
 * small builder and handed to the decoder, once for the full samples and once for the length
 * alone, and both results are compared with hand-worked values. Damaged variants must come back as
 * a failed result with an error text rather than a clip. Other tests go through the disk, with
 * files in the temporary folder named after the process id so that parallel runs don't collide,
 * and a stored Ogg tone covers the compressed path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioFile.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

// Builds WAV files field by field, so each test states what it breaks.
struct WavBuilder {
  // The defaults describe mono 16-bit integer PCM. A tag of 1 means integer samples and 3 means
  // float.
  uint16_t tag = 1, channels = 1, bits = 16;
  uint32_t rate = 22050;
  // A negative override means the value is derived from the other fields. Zero or more is written
  // as given, even if it contradicts them.
  int blockAlignOverride = -1;
  bool extensible = false;
  std::vector<uint8_t> samples;
  std::vector<uint8_t> extraChunkBeforeData;
  int64_t dataSizeOverride = -1;

  // Writes the low byte first, as WAV requires, and drops anything above 16 bits: 22050 (0x5622)
  // becomes 22 56.
  static void U16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void U32(std::vector<uint8_t>& o, uint32_t v) {
    U16(o, v & 0xffff);
    U16(o, v >> 16);
  }
  // Copies exactly four characters without the terminator, so a shorter id must be padded, as in
  // "fmt ".
  static void Tag(std::vector<uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(t[i]));
  }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> o;
    Tag(o, "RIFF");
    U32(o, 0);  // often wrong in the wild; the reader must not trust it
    Tag(o, "WAVE");
    Tag(o, "fmt ");
    U32(o, extensible ? 40 : 16);
    U16(o, extensible ? 0xFFFE : tag);
    U16(o, channels);
    U32(o, rate);
    // Bytes per frame over all channels: 2 channels of 16 bits give 2 * 16 / 8 = 4.
    uint16_t align = blockAlignOverride >= 0 ? static_cast<uint16_t>(blockAlignOverride) : channels * bits / 8;
    U32(o, rate * align);
    U16(o, align);
    U16(o, bits);
    // The extension is 24 bytes: its own length field, then the 22 bytes that field announces.
    // That brings the format chunk from 16 to 40. The real sample tag sits at the start of the
    // 16-byte subformat, since the main tag field holds 0xFFFE.
    if (extensible) {
      U16(o, 22);
      U16(o, bits);
      U32(o, 0);
      U16(o, tag);
      for (int i = 0; i < 14; ++i) o.push_back(0);
    }
    // Inserted as is, so the caller supplies the id, size and padding.
    o.insert(o.end(), extraChunkBeforeData.begin(), extraChunkBeforeData.end());
    Tag(o, "data");
    U32(o, dataSizeOverride >= 0 ? static_cast<uint32_t>(dataSizeOverride) : static_cast<uint32_t>(samples.size()));
    o.insert(o.end(), samples.begin(), samples.end());
    return o;
  }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// Keeps the machine's byte order, which matches the file's on a little-endian host.
std::vector<uint8_t> FloatBytes(float f) {
  uint8_t b[4];
  std::memcpy(b, &f, 4);
  return {b, b + 4};
}

TEST(AudioFile, DecodesTheCommonWavEncodings) {
  std::vector<uint8_t> float32;
  for (float f : {0.5f, -1.0f, 2.0f}) {
    auto b = FloatBytes(f);
    float32.insert(float32.end(), b.begin(), b.end());
  }
  std::vector<uint8_t> unknownChunk;
  WavBuilder::Tag(unknownChunk, "LIST");
  WavBuilder::U32(unknownChunk, 3);
  // The size field says 3 but four bytes follow. A reader that skips only three would look for the
  // next chunk id one byte early and miss the data.
  unknownChunk.insert(unknownChunk.end(), {'a', 'b', 'c', 0});  // odd size, padded

  struct Case {
    const char* name;
    WavBuilder wav;
    int channels;
    std::vector<int16_t> expected;
  };
  auto make = [](uint16_t tag, uint16_t ch, uint16_t bits, std::vector<uint8_t> s) {
    WavBuilder b;
    b.tag = tag;
    b.channels = ch;
    b.bits = bits;
    b.samples = std::move(s);
    return b;
  };
  // Every encoding is expected as 16-bit samples. 8-bit is centred on 128, so 255 gives 127 * 256;
  // 24-bit and 32-bit integers keep their top two bytes, so 0x1234ff gives 0x1234. Floats scale by
  // 32767 and clip: -1.0 gives -32767 and 2.0 gives 32767.
  Case cases[] = {
      {"8-bit unsigned", make(1, 1, 8, Bytes({128, 255, 0})), 1, {0, 127 * 256, -32768}},
      {"16-bit stereo",
       make(1, 2, 16, Bytes({0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f})),
       2,
       {1, -1, -32768, 32767}},
      {"24-bit", make(1, 1, 24, Bytes({0xff, 0x34, 0x12, 0x00, 0x00, 0x80})), 1, {0x1234, -32768}},
      {"32-bit integer", make(1, 1, 32, Bytes({0, 0, 0x00, 0x40})), 1, {0x4000}},
      {"32-bit float, clipped", make(3, 1, 32, float32), 1, {16384, -32767, 32767}},
      {"truncated data keeps whole frames", make(1, 1, 16, Bytes({0x10, 0x00, 0x20})), 1, {16}},
  };
  // The header now promises 1000 bytes where three exist. One whole frame (0x0010 = 16) survives
  // and the odd byte is dropped.
  cases[5].wav.dataSizeOverride = 1000;
  Case extensible{"extensible 16-bit", make(1, 1, 16, Bytes({0x00, 0x01})), 1, {256}};
  extensible.wav.extensible = true;
  Case chunked{"unknown chunk before data", make(1, 1, 16, Bytes({0x05, 0x00})), 1, {5}};
  chunked.wav.extraChunkBeforeData = unknownChunk;

  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back(extensible);
  all.push_back(chunked);
  for (const auto& c : all) {
    // Names the case in a failure, which matters because a failed ASSERT ends the whole test and
    // leaves later cases unrun.
    SCOPED_TRACE(c.name);
    auto r = AudioFile::Decode(c.wav.Build(), "x");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels(), c.channels);
    EXPECT_EQ(r.clip->frequency(), 22050);
    EXPECT_EQ(r.clip->data(), c.expected);
    // Read for its length alone: the same layout and length, no samples.
    auto known = AudioFile::Decode(c.wav.Build(), "x", AudioFile::Content::LengthOnly);
    ASSERT_TRUE(known) << known.error;
    EXPECT_EQ(known.clip->channels(), c.channels);
    EXPECT_EQ(known.clip->samples(), r.clip->samples());
    EXPECT_TRUE(known.clip->data().empty());
    EXPECT_FALSE(known.clip->hasSamples());
  }
}

TEST(AudioFile, RefusesDamagedWavFiles) {
  // A valid file of two mono frames. Each case built from it changes what its name says, so the
  // refusal can be traced to that change.
  auto base = [] {
    WavBuilder b;
    b.samples = Bytes({1, 0, 2, 0});
    return b;
  };
  std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"just RIFF", Bytes({'R', 'I', 'F', 'F', 0, 0})});
  {
    auto b = base();
    b.channels = 0;
    // Without this the derived block size would be 0 as well.
    b.blockAlignOverride = 2;
    cases.push_back({"no channels", b.Build()});
  }
  {
    auto b = base();
    b.channels = 6;
    // 24 bytes make two whole frames of 12, so the data length is not what is wrong.
    b.samples.resize(24);
    cases.push_back({"six channels", b.Build()});
  }
  {
    auto b = base();
    b.rate = 0;
    cases.push_back({"zero rate", b.Build()});
  }
  {
    auto b = base();
    b.rate = 0xFFFFFFFF;
    cases.push_back({"absurd rate", b.Build()});
  }
  {
    auto b = base();
    b.bits = 12;
    cases.push_back({"12-bit", b.Build()});
  }
  {
    auto b = base();
    b.blockAlignOverride = 7;
    cases.push_back({"wrong block size", b.Build()});
  }
  {
    auto b = base();
    b.tag = 2;
    cases.push_back({"ADPCM", b.Build()});
  }
  {
    auto wav = base().Build();
    // The RIFF header takes 12 bytes and the chunk header 8, so 10 of the 16 format bytes remain.
    wav.resize(30);  // cut inside the format chunk
    cases.push_back({"cut in the format chunk", wav});
  }
  {
    auto wav = base().Build();
    wav.resize(36);  // format complete, data chunk missing
    cases.push_back({"no data chunk", wav});
  }
  {
    std::vector<uint8_t> wav =
        Bytes({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 0});
    cases.push_back({"data before format", wav});
  }
  {
    // The oversized chunk's contents start at offset 20. Adding 0xFFFFFFFF in 32 bits would wrap
    // to 19 and seem to lie inside the file.
    std::vector<uint8_t> wav = Bytes(
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'J', 'U', 'N', 'K', 0xff, 0xff, 0xff, 0xff, 1, 2, 3});
    cases.push_back({"chunk larger than the file", wav});
  }
  for (const auto& [name, bytes] : cases) {
    auto r = AudioFile::Decode(bytes, "bad");
    EXPECT_FALSE(r) << name;
    // A match at position 0 means the error starts with the name passed to the decoder.
    EXPECT_EQ(r.error.rfind("bad: ", 0), 0u) << name << ": " << r.error;
    EXPECT_FALSE(AudioFile::Decode(bytes, "bad", AudioFile::Content::LengthOnly)) << name;
  }
}

TEST(AudioFile, WavRoundTripKeepsSamplesAndLength) {
  auto clip = test::Tone(0.2, 22050);
  auto r = AudioFile::Decode(AudioFile::EncodeWav(*clip), "again");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->data(), clip->data());
  EXPECT_FLOAT_EQ(r.clip->length(), 0.2f);

  auto file = std::filesystem::temp_directory_path() / ("kestrabo-roundtrip-" + std::to_string(::getpid()) + ".wav");
  ASSERT_TRUE(AudioFile::SaveWav(*clip, file, nullptr));
  auto loaded = AudioFile::Load(file, "file");
  // Removed before the assertion so a failed load leaves no file behind. The last check then uses
  // the same path as a missing file.
  std::filesystem::remove(file);
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.clip->data(), clip->data());
  EXPECT_FALSE(AudioFile::Load(file, "gone"));
}

// A named pipe or a device in place of a sound is refused at once, not
// waited on (nothing ever writes to it).
TEST(AudioFile, LoadsRegularFilesOnly) {
  auto pipe = std::filesystem::temp_directory_path() / ("kestrabo-pipe-" + std::to_string(::getpid()) + ".wav");
  // mkfifo fails if the path already exists, for example after an interrupted run.
  std::filesystem::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto fromPipe = AudioFile::Load(pipe, "pipe");
  std::filesystem::remove(pipe);
  EXPECT_FALSE(fromPipe);
  EXPECT_NE(fromPipe.error.find("a named pipe, not a regular file"), std::string::npos) << fromPipe.error;
  // This device yields zeros without end, so reading until end of file would not finish.
  const auto fromDevice = AudioFile::Load("/dev/zero", "device");
  EXPECT_FALSE(fromDevice);
  EXPECT_NE(fromDevice.error.find("a device, not a regular file"), std::string::npos) << fromDevice.error;
}

TEST(AudioFile, DecodesOggVorbis) {
  auto r = AudioFile::Load(KESTRABO_AUDIO_TEST_DATA "/tone.ogg", "tone");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->channels(), 1);
  EXPECT_EQ(r.clip->frequency(), 22050);
  EXPECT_NEAR(r.clip->length(), 0.5, 0.01);
  // A 440 Hz tone at half scale: loud, not clipped.
  int peak = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (int16_t s : r.clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 12000);
  EXPECT_LT(peak, 24000);
  auto known = AudioFile::Load(KESTRABO_AUDIO_TEST_DATA "/tone.ogg", "tone", AudioFile::Content::LengthOnly);
  ASSERT_TRUE(known) << known.error;
  EXPECT_EQ(known.clip->samples(), r.clip->samples());
  EXPECT_EQ(known.clip->frequency(), 22050);
  EXPECT_TRUE(known.clip->data().empty());

  // Starts with the Ogg page mark but stops after 17 bytes, short of the 27-byte fixed page
  // header, so the mark alone must not be enough.
  std::vector<uint8_t> fake = Bytes({'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
  EXPECT_FALSE(AudioFile::Decode(fake, "fake"));
  EXPECT_FALSE(AudioFile::Decode(fake, "fake", AudioFile::Content::LengthOnly));
  std::vector<uint8_t> noise(300, 0x5a);
  EXPECT_FALSE(AudioFile::Decode(noise, "noise"));
}

}  // namespace
}  // namespace engine
