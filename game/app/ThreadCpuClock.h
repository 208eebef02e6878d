#pragma once

namespace kestrabo {

// The processor time the calling thread has used, in milliseconds. Unlike
// the wall clock it does not count the time other processes of a busy
// machine take, so frame costs measured with it compare across runs.
// Where the platform keeps no such clock it falls back to the wall clock.
class ThreadCpuClock {
 public:
  static double NowMs();
};

}  // namespace kestrabo
