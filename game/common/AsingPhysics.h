#pragma once

namespace kestrabo {

// How the voxels caught by an explosion start falling: some with full
// rigid-body physics and some with the cheap fake motion, or all of one kind.
enum class AsingPhysics : int {
  Both = 0,
  OnlyPhysX = 1,
  OnlyFake = 2,
};

}  // namespace kestrabo
