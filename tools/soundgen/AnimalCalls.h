#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/detail/Dsp.h"

namespace kestrabo::soundgen {

// The calls of the skins' animals and of the bonus birds: an idle call, a
// launch call and a hit call for each, named like the game's kinds.
struct AnimalCallSet {
  std::string group;  // "animal" or "bird"
  std::string kind;   // "Cow", "Hen", ...
  std::vector<Buffer> idle, shoot, hit;
};

std::vector<std::string> SkinAnimalNames();
std::vector<std::string> BirdNames();
AnimalCallSet MakeAnimalCalls(const std::string& group, const std::string& kind);

}  // namespace kestrabo::soundgen
