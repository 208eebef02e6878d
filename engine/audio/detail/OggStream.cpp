#include "engine/audio/detail/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/RegularFile.h"

namespace engine::detail {

namespace {
// Source frames decoded ahead: about a tenth of a second.
constexpr size_t kBufferFrames = 4096;
// Damaged pages skipped before the stream gives up.
constexpr int kMaxHoles = 64;
}  // namespace

struct OggStream::Decoder {
  OggVorbis_File file{};
  bool open = false;
  bool loop = false;
  int channels = 1;       // of the file
  int outChannels = 2;    // of the output
  double step = 1.0;      // source frames per output frame
  double position = 0.0;  // in the buffer, in source frames
  size_t frames = 0;      // decoded frames in the buffer
  std::vector<int16_t> buffer;

  ~Decoder() {
    if (open) ov_clear(&file);
  }
};

std::unique_ptr<OggStream> OggStream::Open(const std::filesystem::path& path, int outputFrequency, int outputChannels,
                                           bool loop, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<OggStream> {
    if (error) *error = path.string() + ": " + why;
    return nullptr;
  };
  if (outputFrequency <= 0 || outputChannels <= 0) return fail("no output to stream to");
  auto d = std::make_unique<Decoder>();
  // A pipe or a device in place of the music is refused, never waited on.
  RegularFile opened = RegularFile::OpenForReading(path);
  if (!opened) {
    if (error) *error = path.string() + ": " + opened.error();
    return nullptr;
  }
  std::FILE* stream = ::fdopen(opened.fd(), "rb");
  if (!stream) return fail("cannot be read");
  opened.Release();  // the stream owns the descriptor now
  // On success the decoder owns the stream and closes it in ov_clear.
  if (ov_open(stream, &d->file, nullptr, 0) != 0) {
    std::fclose(stream);
    return fail("not a readable Ogg Vorbis file");
  }
  d->open = true;
  const vorbis_info* info = ov_info(&d->file, -1);
  if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0)
    return fail("only mono and stereo Ogg Vorbis files are streamed");
  if (ov_pcm_total(&d->file, -1) <= 0) return fail("no sound in the Ogg Vorbis file");
  d->loop = loop;
  d->channels = info->channels;
  d->outChannels = outputChannels;
  d->step = static_cast<double>(info->rate) / outputFrequency;
  d->buffer.resize(kBufferFrames * static_cast<size_t>(d->channels));
  return std::unique_ptr<OggStream>(new OggStream(std::move(d)));
}

OggStream::OggStream(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}

OggStream::~OggStream() = default;

int OggStream::channels() const {
  return decoder_->outChannels;
}

bool OggStream::Refill() {
  Decoder& d = *decoder_;
  const size_t ch = static_cast<size_t>(d.channels);
  // Keep the frame being played from and what follows it.
  const size_t from = std::min(static_cast<size_t>(d.position), d.frames);
  std::memmove(d.buffer.data(), d.buffer.data() + from * ch, (d.frames - from) * ch * sizeof(int16_t));
  d.frames -= from;
  d.position -= static_cast<double>(from);
  int holes = 0;
  bool rewound = false;
  while (d.frames < kBufferFrames) {
    int section = 0;
    char* at = reinterpret_cast<char*>(d.buffer.data() + d.frames * ch);
    const int bytes = static_cast<int>((kBufferFrames - d.frames) * ch * sizeof(int16_t));
    const long got = ov_read(&d.file, at, bytes, 0 /* little endian */, 2, 1, &section);
    if (got > 0) {
      const vorbis_info* now = ov_info(&d.file, section);
      // A chained file that changes its layout part way stops there.
      if (!now || now->channels != d.channels) return false;
      d.frames += static_cast<size_t>(got) / (ch * sizeof(int16_t));
      return true;
    }
    if (got == OV_HOLE && ++holes < kMaxHoles) continue;
    if (got < 0) return false;
    // The end: a loop goes on from the first frame; twice in a row means
    // the file holds nothing to loop.
    if (!d.loop || rewound || ov_pcm_seek(&d.file, 0) != 0) return false;
    rewound = true;
  }
  return true;
}

void OggStream::Fill(int16_t* out, int frames) {
  Decoder& d = *decoder_;
  const size_t ch = static_cast<size_t>(d.channels);
  const size_t outCh = static_cast<size_t>(d.outChannels);
  for (int i = 0; i < frames; ++i, out += outCh) {
    // Two source frames around the position, for the interpolation between them.
    while (!finished_ && d.position + 1.0 >= static_cast<double>(d.frames))
      if (!Refill()) finished_ = true;
    if (finished_) {
      std::fill(out, out + (static_cast<size_t>(frames - i) * outCh), int16_t{0});
      return;
    }
    const size_t k = static_cast<size_t>(d.position);
    const double t = d.position - static_cast<double>(k);
    for (size_t c = 0; c < outCh; ++c) {
      const size_t source = std::min(c, ch - 1);
      const double a = d.buffer[k * ch + source];
      const double b = d.buffer[(k + 1) * ch + source];
      out[c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
    d.position += d.step;
  }
}

}  // namespace engine::detail
