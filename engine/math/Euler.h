#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

// Euler angles in degrees, applied Z first, then X, then Y (the order of a
// camera that yaws about the vertical axis and pitches below it).
Quaternion QuaternionFromEuler(const Vector3& degrees);

// The inverse of QuaternionFromEuler, each angle reported in 0..360.
Vector3 EulerFromQuaternion(const Quaternion& q);

// Rotation whose forward (+z) looks along `forward` with `up` kept upright.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

}  // namespace engine
