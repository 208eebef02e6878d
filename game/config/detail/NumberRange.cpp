/*
 * Tests a number against the optional ends of a range and words those same limits for messages.
 */
#include "game/config/detail/NumberRange.h"

#include <fmt/format.h>

namespace kestrabo::detail {

bool NumberRange::Contains(double v) const {
  // The comparisons are negated so that NaN fails at whichever end is set; a range without ends
  // lets it through.
  if (lo && (loExclusive ? !(v > *lo) : !(v >= *lo))) return false;
  if (hi && (hiExclusive ? !(v < *hi) : !(v <= *hi))) return false;
  return true;
}

std::string NumberRange::Describe() const {
  if (lo && hi && !loExclusive && !hiExclusive) return fmt::format("between {} and {}", *lo, *hi);
  std::string lower = lo ? fmt::format("{} {}", loExclusive ? "greater than" : "at least", *lo) : "";
  std::string upper = hi ? fmt::format("{} {}", hiExclusive ? "below" : "at most", *hi) : "";
  if (!lower.empty() && !upper.empty()) return lower + " and " + upper;
  return lower.empty() ? upper : lower;
}

}  // namespace kestrabo::detail
