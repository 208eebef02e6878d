/*
 * Rewrites the layout file at a limited rate and only when its text changed; the first failed
 * write ends all later attempts.
 */
#include "game/app/LayoutFile.h"

#include "engine/platform/RegularFile.h"

namespace kestrabo {

void LayoutFile::Update(const std::function<std::string()>& describe, std::chrono::steady_clock::time_point now) {
  if (!describe || !error_.empty() || now < due_) return;
  // Unchanged text also uses up the interval.
  due_ = now + interval_;
  std::string text = describe() + '\n';
  if (text == written_) return;
  std::string why;
  if (!engine::RegularFile::WriteAtomically(path_, text, &why)) {
    error_ = "cannot write " + path_.string() + (why.empty() ? "" : ": " + why);
    return;
  }
  written_ = std::move(text);
}

}  // namespace kestrabo
