/*
 * Builds the particle effects that are drawn on the interface: a coin flight and a confetti show.
 * Both start from InterfaceParticles, whose systems emit nothing until a burst is set, and both
 * pair each system with a UIParticleView that draws it. MakeFlyingCoins dresses an object that
 * already exists, FlyingCoinsTemplate wraps that for instantiation, and LaunchFlyingCoins
 * instantiates the template and moves the result into place. ConfettiTemplate makes one inactive
 * child for each row of its table and lists them in a WinningConfetty on the root.
 */
#include "game/panels/EffectTemplates.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/ParticleToTarget.h"
#include "game/panels/PlayConfettiSoundOnAwake.h"
#include "game/panels/UIParticleView.h"
#include "game/panels/UiBuild.h"
#include "game/panels/WinningConfetty.h"

namespace kestrabo {

using engine::Color;
using engine::ParticleSystem;

namespace {

// Drawn by the interface (UIParticleView), never by a camera: a mesh
// system without a mesh has nothing for the scene's passes.
ParticleSystem& InterfaceParticles(engine::SceneObject& o) {
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.simulationSpace = ParticleSystem::SimulationSpace::Local;
  ps.renderMode = ParticleSystem::RenderMode::Mesh;
  // With no looping and no steady rate, particles come only from the bursts a caller sets; a
  // caller that sets none gets an empty effect.
  ps.loop = false;
  ps.rateOverTime = 0.0f;
  return ps;
}

struct ConfettiPiece {
  const char* name;
  engine::Vector2 anchor;  // on the interface, 0..1
  ParticleSystem::Shape shape;
  float speedMin, speedMax;
  Color a, b;
  int count;
};

}  // namespace

ParticleToTarget& MakeFlyingCoins(engine::SceneObject& root, engine::Transform* target, const FlyingCoinsLook& look) {
  if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
  ParticleSystem& ps = InterfaceParticles(root);
  ps.useUnscaledTime = true;
  ps.duration = 0.05f;
  ps.bursts = {{0.0f, look.coins}};
  // The cap equals the burst size; a lower one would cut the burst short.
  ps.maxParticles = look.coins;
  ps.shape = ParticleSystem::Shape::Sphere;
  ps.shapeRadius = 10.0f;
  ps.startLifetimeMin = 0.7f, ps.startLifetimeMax = 0.85f;
  ps.startSpeedMin = 350.0f, ps.startSpeedMax = 700.0f;
  ps.drag = 4.0f;  // a quick spring out, then the pull takes over
  ps.startSizeMin = look.size * 0.8f, ps.startSizeMax = look.size;
  ps.startColorA = ps.startColorB = look.color;
  ps.colorOverLifetime = {{0.0f, Color::White()}, {0.85f, Color::White()}, {1.0f, Color{1, 1, 1, 0}}};
  ps.sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.6f);
  auto& view = root.AddComponent<UIParticleView>();
  view.sprite = "icon:coin";
  auto& pull = root.AddComponent<ParticleToTarget>();
  pull.Target = target;
  pull.system = &ps;
  // Nothing for the first quarter of a coin's life (it springs out), then
  // an ever stronger pull that has it in the display before it fades.
  pull.AnimCurve.AddKey({0.0f, 0.0f});
  pull.AnimCurve.AddKey({0.25f, 0.0f});
  pull.AnimCurve.AddKey({0.6f, 0.12f});
  // Full pull arrives at the same 0.85 where the colour starts to fade. A coin that lives 0.8 s is
  // first pulled after 0.2 s, is still only at 0.12 by 0.48 s and is at full pull by 0.68 s.
  pull.AnimCurve.AddKey({0.85f, 1.0f});
  pull.AnimCurve.AddKey({1.0f, 1.0f});
  return pull;
}

engine::Template FlyingCoinsTemplate(engine::Transform* target, const FlyingCoinsLook& look) {
  engine::Template t;
  t.name = "FlyingCoins";
  // The look is captured by value because the caller's may be a default temporary, gone by the
  // time the template is built. The target is captured as a bare pointer and must still exist
  // then.
  t.build = [target, look](engine::SceneObject& root) { MakeFlyingCoins(root, target, look); };
  return t;
}

ParticleToTarget& LaunchFlyingCoins(engine::Transform& layer, const engine::Vector3& from, engine::Transform* target,
                                    const FlyingCoinsLook& look) {
  engine::SceneObject& root = layer.gameObject().scene().Instantiate(FlyingCoinsTemplate(target, look), &layer);
  // The template carries no position, so it is set once the object exists; the system simulates in
  // local space, so its coins go with the object.
  root.transform().SetPosition(from);
  return *root.GetComponent<ParticleToTarget>();
}

engine::Template ConfettiTemplate() {
  engine::Template t;
  t.name = "WinningConfetti";
  t.build = [](engine::SceneObject& root) {
    using Shape = ParticleSystem::Shape;
    const Color pink{1.0f, 0.3f, 0.55f, 1}, gold{1.0f, 0.85f, 0.2f, 1}, sky{0.2f, 0.75f, 1.0f, 1},
        lime{0.5f, 1.0f, 0.3f, 1}, orange{1.0f, 0.55f, 0.1f, 1}, violet{0.7f, 0.35f, 1.0f, 1},
        lemon{1.0f, 0.95f, 0.3f, 1}, teal{0.2f, 0.9f, 0.8f, 1}, coral{1.0f, 0.4f, 0.4f, 1}, blue{0.4f, 0.6f, 1.0f, 1};
    // Anchors are counted from the bottom-left corner, so 1.02 puts the shower just above the top
    // edge. The order of the rows is the order of ConfettyGroup.
    const std::array<ConfettiPiece, 5> pieces{{
        {"PopperLeft", {0.0f, 0.0f}, Shape::Hemisphere, 1500.0f, 2600.0f, pink, gold, 70},
        {"PopperRight", {1.0f, 0.0f}, Shape::Hemisphere, 1500.0f, 2600.0f, sky, lime, 70},
        {"BurstLeft", {0.15f, 0.62f}, Shape::Sphere, 500.0f, 1100.0f, orange, violet, 45},
        {"BurstRight", {0.85f, 0.62f}, Shape::Sphere, 500.0f, 1100.0f, lemon, teal, 45},
        {"Shower", {0.5f, 1.02f}, Shape::Sphere, 150.0f, 650.0f, coral, blue, 60},
    }};
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    auto& confetty = root.AddComponent<WinningConfetty>();
    for (const ConfettiPiece& c : pieces) {
      // Equal anchors and a size of zero make a bare point to emit from, which stays at the same
      // fraction of the root whatever the root's size.
      engine::RectTransform& at =
          detail::UiRect(root.scene(), c.name, &root.transform(), c.anchor, c.anchor, {0.5f, 0.5f}, {0, 0}, {0, 0});
      engine::SceneObject& piece = at.gameObject();
      ParticleSystem& ps = InterfaceParticles(piece);
      ps.duration = 0.1f;
      ps.bursts = {{0.0f, c.count}};
      ps.maxParticles = c.count;
      ps.shape = c.shape;
      ps.shapeRadius = 30.0f;
      ps.startSpeedMin = c.speedMin, ps.startSpeedMax = c.speedMax;
      ps.startLifetimeMin = 2.6f, ps.startLifetimeMax = 3.6f;
      ps.startSizeMin = 22.0f, ps.startSizeMax = 38.0f;
      ps.startColorA = c.a, ps.startColorB = c.b;
      ps.startRotationMax = 180.0f;
      ps.angularVelocityMax = 540.0f;
      // Canvas units: a fall of a few hundred units a second once the
      // burst has spent itself in the air.
      ps.gravityModifier = 90.0f;
      ps.drag = 1.6f;
      ps.colorOverLifetime = {{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color{1, 1, 1, 0}}};
      auto& view = piece.AddComponent<UIParticleView>();
      view.aspect = 0.55f;  // paper strips
      view.cornerRadius = 3.0f;
      piece.AddComponent<PlayConfettiSoundOnAwake>();
      piece.SetActive(false);
      confetty.ConfettyGroup.push_back(&piece);
    }
  };
  return t;
}

}  // namespace kestrabo
