#include "game/voxels/VertexColorRandomizer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace kestrabo {

void VertexColorRandomizer::Start() {
  ChangeVertexColorX();
}

void VertexColorRandomizer::ChangeVertexColorX() {
  if (MAterialList.empty()) return;
  std::vector<engine::MeshRenderer*> renderers;
  // Inactive children too, so they show a drawn colour when they appear.
  gameObject().GetComponentsInChildren(renderers, true);
  engine::Random& random = runtime().random();
  const int count = static_cast<int>(MAterialList.size());
  for (engine::MeshRenderer* r : renderers) r->material = MAterialList[static_cast<size_t>(random.Range(0, count))];
}

}  // namespace kestrabo
