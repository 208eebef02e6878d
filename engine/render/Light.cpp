/*
 * Adds the light to the renderer on enable and removes it on disable or destruction, with
 * registeredWith_ guarding both.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

Light::~Light() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

void Light::OnEnable() {
  if (!registeredWith_ && runtime().hasRenderer()) runtime().renderer().Add(*this);
}

void Light::OnDisable() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

}  // namespace engine
