#pragma once
#include <cstdint>
#include <string>

namespace kestrabo {

// The JSON summary of a run (--report FILE).
struct RunReport {
  int exitCode = 0;
  int64_t frames = 0;
  uint32_t seed = 0;
  std::string scene;
  std::string renderer;
  int drawCalls = 0;
  int instances = 0;
  std::string screenshot;

  std::string ToJson() const;
  // Written whole to a temporary file and renamed, so a reader never sees half a report.
  bool Write(const std::string& path, std::string& error) const;
  static std::string Escape(const std::string& s);
};

}  // namespace kestrabo
