#pragma once
#include <functional>
#include <string>

namespace engine {

class SceneObject;

// A stored object hierarchy: `build` fills in a freshly made root object
// (components, fields, children). Scene::Instantiate runs it.
struct Template {
  std::string name;
  std::function<void(SceneObject& root)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
