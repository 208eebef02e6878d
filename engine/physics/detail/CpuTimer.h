#pragma once

namespace engine::detail {

// Adds the processor time the calling thread spends in its scope to a
// total, in seconds; scopes opened inside it count once, with it.
class CpuTimer {
 public:
  CpuTimer(double& total, int& depth);
  ~CpuTimer();
  CpuTimer(const CpuTimer&) = delete;
  CpuTimer& operator=(const CpuTimer&) = delete;

 private:
  static double Now();

  double& total_;
  int& depth_;
  double start_ = 0.0;
};

}  // namespace engine::detail
