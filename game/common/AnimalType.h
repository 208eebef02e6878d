#pragma once

namespace kestrabo {

// The animals a player can wear as a skin. Stored by number.
enum class AnimalType : int {
  Cow = 0,
  Cat = 1,
  Donkey = 2,
  Elephant = 3,
  Hog = 4,
  Ostrich = 5,
  Rabbit = 6,
  Seal = 7,
  Sheep = 8,
};

}  // namespace kestrabo
