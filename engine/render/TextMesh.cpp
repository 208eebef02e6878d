/*
 * Adds the text to the renderer when enabled, unless already registered, and removes it when
 * disabled or destroyed while still registered.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

TextMesh::~TextMesh() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

void TextMesh::OnEnable() {
  if (!registeredWith_ && runtime().hasRenderer()) runtime().renderer().Add(*this);
}

void TextMesh::OnDisable() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

}  // namespace engine
