/*
 * Encodes a clip's 16-bit samples into an Ogg Vorbis file with libvorbis and libogg. SaveOgg sets
 * up one Encoder, writes the header packets, then feeds the clip in pieces. After each piece Drain
 * turns finished blocks into packets and packets into pages, which WritePage appends to the file.
 * A failure returns false, with the reason in the error string if one was given.
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

#include "engine/audio/AudioFile.h"

namespace engine {

namespace {

// The libvorbis states of one encode, cleared in reverse order of setup.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // Set once dsp, block and stream are initialised. If the encoder refuses the layout it is still
  // false, and the destructor leaves those three alone.
  bool analysing = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (analysing) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

void WritePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Hands every finished block to the stream and writes the pages it fills.
void Drain(Encoder& e, std::ofstream& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
    vorbis_analysis(&e.block, nullptr);
    vorbis_bitrate_addblock(&e.block);
    while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
      // A packet need not fill a page: libogg holds it until later packets do, or until the final
      // flush.
      ogg_stream_packetin(&e.stream, &packet);
      while (ogg_stream_pageout(&e.stream, &page)) WritePage(out, page);
    }
  }
}

}  // namespace

bool AudioFile::SaveOgg(const AudioClip& clip, const std::filesystem::path& file, float quality, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  if (!clip.hasSamples() || clip.samples() == 0) return fail("no samples to encode");
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, clip.channels(), clip.frequency(), quality) != 0)
    return fail("the Vorbis encoder refuses this layout");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  // A fixed serial number, so that the same clip always gives the same bytes.
  ogg_stream_init(&e.stream, 1);
  e.analysing = true;

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot write the file");
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
  // Vorbis requires these three packets first and in this order.
  ogg_stream_packetin(&e.stream, &header);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  ogg_page page;
  // The headers on pages of their own, as decoders expect.
  while (ogg_stream_flush(&e.stream, &page)) WritePage(out, page);

  constexpr int64_t kPiece = 4096;
  const int channels = clip.channels();
  const int16_t* samples = clip.data().data();
  for (int64_t at = 0; at < clip.samples(); at += kPiece) {
    // A clip of 10000 frames goes in as 4096, 4096 and 1808.
    const int64_t n = std::min(kPiece, clip.samples() - at);
    float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
    // Splits the interleaved samples into one float array per channel: -32768 becomes -1.0 and
    // 16384 becomes 0.5.
    for (int64_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = static_cast<float>(samples[(at + i) * channels + c]) / 32768.0f;
    vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
    Drain(e, out);
  }
  vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
  // Takes the blocks held back until the end was marked; the flush then forces out the last,
  // partly filled page.
  Drain(e, out);
  while (ogg_stream_flush(&e.stream, &page)) WritePage(out, page);
  // Closing writes out what is still buffered, and a failed write leaves the stream in error, so
  // one test afterwards covers the whole file.
  out.close();
  if (!out) return fail("cannot write the file");
  return true;
}

}  // namespace engine
