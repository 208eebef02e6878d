#pragma once
#include <chrono>
#include <optional>

namespace engine {

// The UTC date and time. Tests set it to fixed values (idle money).
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint UtcNow() const { return override_ ? *override_ : std::chrono::system_clock::now(); }
  void SetUtcNow(TimePoint t) { override_ = t; }
  void Advance(std::chrono::seconds by) { override_ = UtcNow() + by; }
  void UseSystemClock() { override_.reset(); }

 private:
  std::optional<TimePoint> override_;
};

}  // namespace engine
