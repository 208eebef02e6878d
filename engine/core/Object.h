#pragma once
#include <memory>

namespace engine {

// Shared between an object and the Refs that point at it; cleared when the
// object is destroyed so that every Ref tests false from then on.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at (scene objects and components).
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Made on first use: the 64,000 pooled voxels never pay for it unless referenced.
  const std::shared_ptr<LifeToken>& Life() const;

 private:
  mutable std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
