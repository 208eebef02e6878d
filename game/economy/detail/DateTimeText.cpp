/*
 * Turns tick counts into UTC text. Both formatters check the range first and then share Split,
 * which separates the calendar date from the time of day. Split itself relies on that check, since
 * division of negative ticks would round toward zero and give wrong parts.
 */
#include "game/economy/detail/DateTimeText.h"

#include <chrono>
#include <cstdio>

namespace kestrabo::detail {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kDaysToUnixEpoch = 719162;        // 0001-01-01 to 1970-01-01
constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31T23:59:59.9999999

struct Parts {
  int year;
  unsigned month, day;
  int64_t hour, minute, second, fraction;
};

Parts Split(int64_t ticks) {
  const int64_t seconds = ticks / kTicksPerSecond;
  const int64_t days = seconds / 86400;
  const int64_t inDay = seconds % 86400;
  // Moves the day count to the 1970 epoch of sys_days, so day 719162 becomes 1970-01-01.
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days - kDaysToUnixEpoch}}};
  // For example, 3661 seconds into the day give 1, 1 and 1.
  return {int(ymd.year()), unsigned(ymd.month()),  unsigned(ymd.day()), inDay / 3600, inDay / 60 % 60,
          inDay % 60,      ticks % kTicksPerSecond};
}

}  // namespace

std::string IsoUtc(int64_t ticks) {
  if (ticks < 0 || ticks > kMaxTicks) return std::to_string(ticks);
  const Parts p = Split(ticks);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lldZ", p.year, p.month, p.day,
                static_cast<long long>(p.hour), static_cast<long long>(p.minute), static_cast<long long>(p.second),
                static_cast<long long>(p.fraction));
  return text;
}

// Drops the fraction, so ticks within the same second give the same text.
std::string CompactUtc(int64_t ticks) {
  if (ticks < 0 || ticks > kMaxTicks) return std::to_string(ticks);
  const Parts p = Split(ticks);
  char text[24];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02lld%02lld%02lldZ", p.year, p.month, p.day,
                static_cast<long long>(p.hour), static_cast<long long>(p.minute), static_cast<long long>(p.second));
  return text;
}

}  // namespace kestrabo::detail
