#pragma once
// GLM under the engine's own names, so game code reads like the design.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

inline constexpr Quaternion QuaternionIdentity() {
  return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace engine
