#pragma once

namespace kestrabo {

// The property of an interface rectangle that a rectangle player animates.
enum class RectAnimType : int {
  AnimateAnchoredPosition = 0,
  AnimatePosition = 1,
  AnimateLocalPosition = 2,
  AnimateRotation = 3,
  AnimateLocalRotation = 4,
  AnimateLocalScale = 5,
};

}  // namespace kestrabo
