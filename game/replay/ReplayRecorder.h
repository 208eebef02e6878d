#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/RegularFile.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class Input;
}

namespace kestrabo {

// Writes a replay as the run goes: the header at once, each event as the
// input layer applies it, and the end line when the run is over. Every
// line goes to the file at once, so a run that dies half-way still leaves
// the events that led there. The file is never written through a link.
class ReplayRecorder {
 public:
  // False, with the reason, when the file cannot be written.
  bool Open(const std::string& path, const ReplayFile& header, std::string& error);
  // From now on every event `input` applies goes into the file.
  void Listen(engine::Input& input);
  // The end line; false when the file could not be written whole.
  bool Finish(int64_t frames, std::string& error);

  bool open() const { return out_.isOpen(); }

 private:
  void Write(const std::string& text);

  engine::RegularFile out_;
  std::string path_;
  // The first write that failed, said by Finish; nothing is written after it.
  std::string failure_;
};

}  // namespace kestrabo
