/*
 * Creates an object's life token lazily and marks it dead on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

Object::~Object() {
  if (life_) life_->alive = false;
}

const std::shared_ptr<LifeToken>& Object::Life() const {
  if (!life_) life_ = std::make_shared<LifeToken>();
  return life_;
}

}  // namespace engine
