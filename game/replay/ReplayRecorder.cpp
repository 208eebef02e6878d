#include "game/replay/ReplayRecorder.h"

#include "engine/input/Input.h"

namespace kestrabo {

bool ReplayRecorder::Open(const std::string& path, const ReplayFile& header, std::string& error) {
  path_ = path;
  failure_.clear();
  out_ = engine::RegularFile::OpenForWriting(path);
  if (!out_) {
    error = "cannot write " + path + " (" + out_.error() + ")";
    return false;
  }
  Write(header.HeaderText());
  if (!failure_.empty()) {
    error = "cannot write " + path + " (" + failure_ + ")";
    out_.Close();
    return false;
  }
  return true;
}

void ReplayRecorder::Listen(engine::Input& input) {
  // The handler holds a plain pointer to this recorder, so the recorder must stay alive and at its
  // address while `input` can still call it.
  input.onApplied = [this](const engine::InputEvent& e) { Write(ReplayFile::EventLine(e)); };
}

void ReplayRecorder::Write(const std::string& text) {
  if (!out_.isOpen() || !failure_.empty()) return;
  // A line cut short by a full disk ends the file: the replay plays to the
  // last whole event before it.
  out_.Write(text, &failure_);
}

bool ReplayRecorder::Finish(int64_t frames, std::string& error) {
  if (!out_.isOpen()) return false;
  Write(ReplayFile::EndLine(frames));
  out_.Close();
  if (!failure_.empty()) error = "cannot write " + path_ + " (" + failure_ + ")";
  return failure_.empty();
}

}  // namespace kestrabo
