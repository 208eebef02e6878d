/*
 * Turns a 32-bit seed into four state words and steps them for each draw. Floats, integers and
 * vectors all draw from NextUInt, so any call shifts the results of later ones.
 */
#include "engine/random/Random.h"

#include <cmath>

namespace engine {

namespace {
// k must be 1 to 31; 0 would shift by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

// splitmix32 spreads any seed, 0 included, over the whole state.
uint32_t SplitMix(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
  uint32_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
}

uint32_t Random::NextUInt() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Random::value() {
  // The top 24 bits fit a float exactly; the largest, 16777215, gives 1.0.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range uses up no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as the full int range overflows 32 bits.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
  uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float len = glm::length(p);
    // Rejects points too near the centre to normalise accurately.
    if (len > 1e-4f) return p / len;
  }
}

}  // namespace engine
