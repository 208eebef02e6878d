/*
 * Streams a replay to disk as text, flushing after every write. Open has to come first, because
 * Write drops its text silently while no file is open, and the handler set by Listen goes through
 * Write too. A failed write leaves the stream in its error state, so Finish also reports a line
 * that was lost earlier.
 */
#include "game/replay/ReplayRecorder.h"

#include "engine/input/Input.h"

namespace kestrabo {

bool ReplayRecorder::Open(const std::string& path, const ReplayFile& header, std::string& error) {
  path_ = path;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write " + path;
    return false;
  }
  Write(header.HeaderText());
  if (!out_) {
    error = "cannot write " + path;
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
  if (!out_.is_open()) return;
  out_ << text;
  out_.flush();
}

bool ReplayRecorder::Finish(int64_t frames, std::string& error) {
  if (!out_.is_open()) return false;
  Write(ReplayFile::EndLine(frames));
  const bool ok = static_cast<bool>(out_);
  out_.close();
  if (!ok) error = "cannot write " + path_;
  return ok;
}

}  // namespace kestrabo
