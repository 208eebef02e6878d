#pragma once
#include <array>
#include <string_view>

namespace kestrabo::detail {

// The names of the enumerations as the scene data writes them: the names
// of the code, index = value.
inline constexpr std::array<std::string_view, 3> AsingPhysicsNames{"Both", "OnlyPhysX", "OnlyFake"};
inline constexpr std::array<std::string_view, 5> BonusTypeNames{"Money", "TemporatyGun", "Gun", "Ammo", "UnlockAnimal"};
inline constexpr std::array<std::string_view, 9> AnimalTypeNames{"Cow",     "Cat",    "Donkey", "Elephant", "Hog",
                                                                 "Ostrich", "Rabbit", "Seal",   "Sheep"};
inline constexpr std::array<std::string_view, 3> EaseNames{"In", "Out", "InOut"};
inline constexpr std::array<std::string_view, 4> WithNames{"Sine", "Back", "Elastic", "Bounce"};

}  // namespace kestrabo::detail
