#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::detail {

// An Ogg Vorbis file decoded a piece at a time as it plays, for sounds too
// long to keep decoded (music): it holds the compressed file's decoder and a
// few thousand frames, whatever the length. It gives 16-bit frames at the
// output's rate and channel count; a looping stream runs on from its last
// frame straight into its first, so a loop has no seam.
//
// Fill() is made to run on the audio thread: it neither locks nor logs.
class OggStream {
 public:
  static std::unique_ptr<OggStream> Open(const std::filesystem::path& file, int outputFrequency, int outputChannels,
                                         bool loop, std::string* error);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Writes `frames` interleaved frames; past the end of a stream that does
  // not loop (or of a damaged one), silence.
  void Fill(int16_t* out, int frames);
  bool finished() const { return finished_; }
  // Of the output.
  int channels() const;

 private:
  struct Decoder;
  explicit OggStream(std::unique_ptr<Decoder> decoder);
  bool Refill();

  std::unique_ptr<Decoder> decoder_;
  bool finished_ = false;
};

}  // namespace engine::detail
