#pragma once
#include <optional>
#include <string>

namespace kestrabo::detail {

// The values a number of the scene data may take; each end optional and
// either inclusive or exclusive.
struct NumberRange {
  std::optional<double> lo, hi;
  bool loExclusive = false;
  bool hiExclusive = false;

  static NumberRange Any() { return {}; }
  static NumberRange AtLeast(double v) { return {v, std::nullopt, false, false}; }
  static NumberRange Above(double v) { return {v, std::nullopt, true, false}; }
  static NumberRange Below(double v) { return {std::nullopt, v, false, true}; }
  static NumberRange Between(double a, double b) { return {a, b, false, false}; }
  NumberRange AndAtMost(double v) const {
    NumberRange r = *this;
    r.hi = v;
    r.hiExclusive = false;
    return r;
  }
  NumberRange AndBelow(double v) const {
    NumberRange r = *this;
    r.hi = v;
    r.hiExclusive = true;
    return r;
  }

  bool Contains(double v) const;
  // "greater than 0", "between 0 and 1", "at least 1 and at most 360"...
  std::string Describe() const;
};

}  // namespace kestrabo::detail
