#pragma once

namespace kestrabo {

// The kinds of bonus bird.
enum class BirdType : int {
  Hen = 0,
  Chick = 1,
  Crow = 2,
  HornBill = 3,
  Parrot = 4,
};

}  // namespace kestrabo
