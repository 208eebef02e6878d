/*
 * Passes text on to a label looked up on waking unless already set; without one, ShowText does
 * nothing.
 */
#include "game/destruction/SetText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"

namespace kestrabo {

void SetText::Awake() {
  if (!thisTextMesh) thisTextMesh = GetComponent<engine::TextMesh>();
}

void SetText::ShowText(const std::string& myText) {
  if (thisTextMesh) thisTextMesh->SetText(myText);
}

}  // namespace kestrabo
