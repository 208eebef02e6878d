/*
 * Converts between Euler angles and quaternions and builds a rotation from a viewing direction.
 * EulerFromQuaternion reads angles from the matrix of the same Y * X * Z product that
 * QuaternionFromEuler forms, so the two must change together.
 */
#include "engine/math/Euler.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Quaternion QuaternionFromEuler(const Vector3& degrees) {
  Vector3 r = degrees * Mathf::Deg2Rad;
  Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  // fmod keeps the sign, so -90 becomes 270. A tiny negative can round up to exactly 360, which
  // the next line folds to 0.
  if (w < 0.0f) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}
}  // namespace

Vector3 EulerFromQuaternion(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from it.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; element (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin returns NaN.
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  float len = glm::length(forwardIn);
  if (len < 1e-6f) return QuaternionIdentity();
  Vector3 f = forwardIn / len;
  Vector3 r = glm::cross(upIn, f);
  // With up parallel to forward the cross product vanishes, so +z stands in: looking straight up
  // gives a right axis of (-1, 0, 0).
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
