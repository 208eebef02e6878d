#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "game/replay/ReplayFile.h"

namespace engine {
class Input;
}

namespace kestrabo {

// Writes a replay as the run goes: the header at once, each event as the
// input layer applies it, and the end line when the run is over. Every
// line is flushed, so a run that dies half-way still leaves the events
// that led there.
class ReplayRecorder {
 public:
  // False, with the reason, when the file cannot be written.
  bool Open(const std::string& path, const ReplayFile& header, std::string& error);
  // From now on every event `input` applies goes into the file.
  void Listen(engine::Input& input);
  // The end line; false when the file could not be written whole.
  bool Finish(int64_t frames, std::string& error);

  bool open() const { return out_.is_open(); }

 private:
  void Write(const std::string& text);

  std::ofstream out_;
  std::string path_;
};

}  // namespace kestrabo
