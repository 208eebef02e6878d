#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrabo {

// The processing times of a run's frames, in milliseconds, in a fixed
// amount of memory however long the run: a count per microsecond up to
// 100 ms, and the rare slower frames kept as they are. Percentiles are
// exact to the microsecond.
class FrameTimeHistogram {
 public:
  void Add(double ms);
  size_t count() const { return count_; }
  double max() const { return max_; }
  // Nearest rank; 0 with no frames.
  double Percentile(double p) const;

 private:
  static constexpr size_t kBins = 100000;  // one a microsecond
  std::vector<uint32_t> bins_ = std::vector<uint32_t>(kBins, 0);
  mutable std::vector<double> slow_;  // 100 ms and more; sorted when asked
  size_t count_ = 0;
  double max_ = 0.0;
};

}  // namespace kestrabo
