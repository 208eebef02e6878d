#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kestrabo::detail {

// How much of a buffer's block has been written once.
struct Prefaulted {
  const void* block = nullptr;
  size_t written = 0;  // elements
};

// Makes room in `v` for `want` elements and writes up to `budgetBytes` of
// that room not written yet, leaving the elements and their count as they
// were. A fresh large block is only mapped page by page as it is first
// written, and on some machines each page costs tens of microseconds: done a
// little each frame ahead of time, a search's first use of its buffers does
// not pay for hundreds of pages in one frame. True once all is written.
template <typename T>
bool Prefault(std::vector<T>& v, size_t want, Prefaulted& done, size_t& budgetBytes) {
  if (v.capacity() < want) v.reserve(want);
  if (v.data() != done.block) done = {v.data(), 0};
  done.written = std::max(done.written, v.size());
  if (done.written >= want) return true;
  const size_t n = std::min(want - done.written, budgetBytes / sizeof(T));
  if (n == 0) return false;
  const size_t keep = v.size();
  v.resize(done.written + n);
  v.resize(keep);
  done.written += n;
  budgetBytes -= n * sizeof(T);
  return done.written >= want;
}

}  // namespace kestrabo::detail
