/*
 * Reads the process's memory figures from the Linux status file, opening and scanning it afresh on
 * each call and turning kB into megabytes.
 */
#include "game/app/ResidentMemory.h"

#include <cstdio>
#include <cstring>

namespace kestrabo {

namespace {

// A "Name:   1234 kB" line of /proc/self/status.
double StatusField(const char* name) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  const size_t n = std::strlen(name);
  char line[256];
  double mb = 0.0;
  while (std::fgets(line, sizeof line, f)) {
    // The colon must follow the name directly, so a longer field name that merely begins with it
    // does not match.
    if (std::strncmp(line, name, n) != 0 || line[n] != ':') continue;
    long long kb = 0;
    if (std::sscanf(line + n + 1, "%lld", &kb) == 1) mb = static_cast<double>(kb) / 1024.0;
    break;
  }
  std::fclose(f);
  return mb;
}

}  // namespace

double ResidentMemory::PeakMb() {
  return StatusField("VmHWM");
}

double ResidentMemory::CurrentMb() {
  return StatusField("VmRSS");
}

}  // namespace kestrabo
