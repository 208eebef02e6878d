/*
 * Looks the layer up by name on each contact; a negative layer index or a collision without an
 * object leaves everything unchanged.
 */
#include "game/destruction/GroundCollider.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrabo {

void GroundCollider::OnCollisionEnter(const engine::Collision& collision) {
  const int grounded = engine::PhysicsWorld::Of(runtime()).NameToLayer("Grounded");
  if (grounded >= 0 && collision.gameObject) collision.gameObject->SetLayer(grounded);
}

}  // namespace kestrabo
