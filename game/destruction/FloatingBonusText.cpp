/*
 * Carries a bonus text from its stored starting colour through a rise and fade to its own removal,
 * and builds a template holding the SetText that DestroyManager::PayBonus looks for to show the
 * amount.
 */
#include "game/destruction/FloatingBonusText.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "game/destruction/SetText.h"

namespace kestrabo {

void FloatingBonusText::Awake() {
  if (!text) text = GetComponent<engine::TextMesh>();
  if (text) startColor_ = text->color;
}

void FloatingBonusText::Update() {
  const float dt = time().deltaTime;
  age_ += dt;
  // Upwards in the world, whatever the camera the text hangs from is doing.
  transform().SetPosition(transform().position() + engine::Vector3(0.0f, riseSpeed * dt, 0.0f));
  if (text) {
    // With a lifetime of 1.5 and fadeFrom of 0.6, fading runs from 0.9 to 1.5 seconds; at 1.2 the
    // fade is 0.5 and half the starting alpha is left.
    const float fade = engine::Mathf::InverseLerp(fadeFrom * lifetime, lifetime, age_);
    text->color.a = startColor_.a * (1.0f - fade);
  }
  if (age_ >= lifetime) scene().Destroy(gameObject());
}

engine::Template MakeBonusTextTemplate() {
  engine::Template t;
  t.name = "BonusText";
  t.build = [](engine::SceneObject& root) {
    auto& mesh = root.AddComponent<engine::TextMesh>();
    mesh.color = engine::Color{1.0f, 0.86f, 0.2f, 1.0f};
    mesh.characterSize = 0.35f;
    root.AddComponent<SetText>().thisTextMesh = &mesh;
    root.AddComponent<FloatingBonusText>().text = &mesh;
  };
  return t;
}

}  // namespace kestrabo
