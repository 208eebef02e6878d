#pragma once
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Random;
}  // namespace engine

namespace kestrabo {

// A pool of interchangeable clips for one effect.
class SoundFX {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> myAudios;

  // A uniformly random clip of the pool, drawn with `random`; null for an
  // empty pool, which then draws nothing.
  std::shared_ptr<engine::AudioClip> ReturnRandomFromList(engine::Random& random) const;
};

}  // namespace kestrabo
