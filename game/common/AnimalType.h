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

// The animal's name as the game shows it and as its skin model is named.
constexpr const char* AnimalName(AnimalType a) {
  constexpr const char* kNames[] = {"Cow", "Cat", "Donkey", "Elephant", "Hog", "Ostrich", "Rabbit", "Seal", "Sheep"};
  const int i = static_cast<int>(a);
  return i >= 0 && i < 9 ? kNames[i] : "";
}

}  // namespace kestrabo
