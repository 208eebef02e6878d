/*
 * Counts frame times in microsecond bins, lists the slower ones, and finds percentiles by walking
 * both in ascending order.
 */
#include "game/app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace kestrabo {

void FrameTimeHistogram::Add(double ms) {
  // The negated test also turns NaN into 0.
  if (!(ms >= 0.0)) ms = 0.0;
  const double us = std::floor(ms * 1000.0);
  if (us < static_cast<double>(kBins))
    ++bins_[static_cast<size_t>(us)];
  else
    slow_.push_back(ms);
  ++count_;
  max_ = std::max(max_, ms);
}

double FrameTimeHistogram::Percentile(double p) const {
  if (count_ == 0) return 0.0;
  const size_t k = std::clamp<size_t>(static_cast<size_t>(std::ceil(p * static_cast<double>(count_))), 1, count_);
  size_t seen = 0;
  for (size_t i = 0; i < kBins; ++i) {
    seen += bins_[i];
    if (seen >= k) return static_cast<double>(i) / 1000.0;
  }
  std::sort(slow_.begin(), slow_.end());
  // Slow frames rank after the binned ones, so rank k sits at k - seen - 1.
  return slow_[k - seen - 1];
}

}  // namespace kestrabo
