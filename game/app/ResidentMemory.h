#pragma once

namespace kestrabo {

// The process's resident memory as the kernel counts it, in megabytes
// (2^20 bytes); 0 where the system does not tell.
class ResidentMemory {
 public:
  // The most the process has held at once since it started.
  static double PeakMb();
  // What it holds now.
  static double CurrentMb();
};

}  // namespace kestrabo
