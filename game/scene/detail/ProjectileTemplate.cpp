/*
 * Prepares the recipes for the projectile and its hit effect, and turns voxel models into skin
 * meshes. A template stores a build function that fills an empty root object each time it is run,
 * so the work happens later than the call that makes the template. The projectile's build sets up
 * the body and colliders first, then the controller that refers to them, and finally one child for
 * each skin. Meshes and materials supplied with a skin are shared between projectiles, while
 * components are made anew.
 */
#include "game/scene/detail/ProjectileTemplate.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VoxelMeshBuilder.h"
#include "game/scene/detail/TriggerRelay.h"
#include "game/shooting/Animal.h"
#include "game/shooting/ProjectileController.h"
#include "game/voxels/VoxModel.h"

namespace kestrabo::detail {

using namespace engine;

engine::Template MakeProjectileTemplate(ProjectileTemplateOptions options) {
  engine::Template t;
  t.name = "Projectile";
  // The options are moved into the closure, as the build runs after this function has returned and
  // may run many times.
  t.build = [o = std::move(options)](SceneObject& root) {
    Scene& scene = root.scene();
    PhysicsWorld& world = PhysicsWorld::Of(scene.runtime());
    // A layer name that is not found must not become a negative layer number, so it falls back to
    // layer 0.
    root.SetLayer(std::max(0, world.NameToLayer(o.projectileLayer)));

    auto& body = root.AddComponent<Rigidbody>();
    body.SetMass(o.mass);
    body.SetDrag(o.drag);
    body.SetKinematic(true);  // still until launched
    // Small and fast: swept, so it cannot slip between voxels in one step.
    body.SetContinuousCollision(true);

    // The colliders sit on separate children because an object has one layer, and the trigger
    // needs a different one from the solid sphere.
    SceneObject& solid = scene.CreateObject("Collider", &root.transform());
    solid.SetLayer(root.layer());
    auto& sphere = solid.AddComponent<SphereCollider>();
    sphere.SetRadius(o.radius);

    SceneObject& triggerObject = scene.CreateObject("Trigger", &root.transform());
    triggerObject.SetLayer(std::max(0, world.NameToLayer(o.triggerLayer)));
    auto& trigger = triggerObject.AddComponent<SphereCollider>();
    trigger.SetRadius(o.triggerRadius);
    trigger.SetTrigger(true);
    // Trigger contacts arrive on the child, while the controller is on the root; the relay joins
    // them. Its owner is set further down, once the controller exists.
    auto& relay = triggerObject.AddComponent<TriggerRelay>();

    SceneObject& render = scene.CreateObject("Render", &root.transform());
    auto& controller = root.AddComponent<ProjectileController>();
    controller.ProjectileLayerName = o.projectileLayer;
    controller.StaticVoxelsLayerName = o.staticLayer;
    // Skins hang below this object, so the visible part can be moved or turned without disturbing
    // the body and its colliders.
    controller.RenderObject = &render.transform();
    controller.Colider = &sphere;
    controller.Trigger = &trigger;
    controller.RBD = &body;
    controller.ParticleHitEffect = o.hitEffect;
    controller.VoxelLayerMask = o.voxelLayerMask;
    relay.owner = &controller;

    for (const ProjectileSkin& skin : o.skins) {
      SceneObject& model = scene.CreateObject("Skin", &render.transform());
      auto& renderer = model.AddComponent<MeshRenderer>();
      // A skin without a mesh becomes a sphere as large as the solid collider, so the projectile
      // is still visible.
      renderer.mesh = skin.mesh ? skin.mesh : Mesh::CreateSphere(o.radius);
      renderer.material = skin.material ? skin.material : std::make_shared<Material>();
      auto& player = model.AddComponent<AudioSource>();
      auto& animal = model.AddComponent<Animal>();
      animal.thisAnimal = skin.animal;
      animal.LaunchSoundPlayer = &player;
      animal.IdleSound = skin.IdleSound;
      animal.ShootSound = skin.ShootSound;
      animal.HitSound = skin.HitSound;
      // The list keeps the order of the options. Every skin is built here, and picking the one to
      // wear is left to the controller.
      controller.AllAnimalsToShoot.push_back(&animal);
    }
  };
  return t;
}

// Spreads the sparse voxel list over a dense grid, lets the mesh builder turn that into a surface,
// then turns the result to face the flight direction.
std::shared_ptr<Mesh> MakeSkinMesh(const VoxModel& model, float size) {
  // File axes are z up; ours are y up: (x, y, z) = (file x, file z, file y).
  const Vector3Int dims(model.size.x, model.size.z, model.size.y);
  // Cells start with zero alpha, meaning empty; voxels written below get an alpha of 1 whatever
  // the palette says.
  std::vector<Color> cells(static_cast<size_t>(std::max(0, dims.x * dims.y * dims.z)), Color{0, 0, 0, 0});
  for (const VoxVoxel& v : model.voxels) {
    const Vector3Int c(v.x, v.z, v.y);
    // A voxel beyond the stated size would be written outside its row or past the end of the grid,
    // so it is dropped.
    if (c.x >= dims.x || c.y >= dims.y || c.z >= dims.z) continue;
    const uint32_t rgba = model.ColorOf(v.colorIndex);
    // x runs fastest, then z, then y. In a 4 x 3 x 2 grid, cell (1, 2, 1) has index 1 + 4 * (1 + 2
    // * 2) = 21.
    cells[static_cast<size_t>(c.x + dims.x * (c.z + dims.z * c.y))] =
        Color{RedOf(rgba) / 255.0f, GreenOf(rgba) / 255.0f, BlueOf(rgba) / 255.0f, 1.0f};
  }
  // The 1 in the list prevents a division by zero for an empty model. With sides of 20, 10 and 16
  // and a size of 0.3, a cell measures 0.015.
  const int longest = std::max({dims.x, dims.y, dims.z, 1});
  auto mesh = VoxelMeshBuilder::Build(dims, cells, size / float(longest));
  // The animals are modelled facing the camera (-z); a projectile flies along +z.
  for (Vector3& p : mesh->vertices) p = Vector3(-p.x, p.y, -p.z);
  // Normals must turn with the vertices or the lighting would come from behind. Negating both x
  // and z is a half turn about y, not a mirroring, so the triangles keep their winding.
  for (Vector3& n : mesh->normals) n = Vector3(-n.x, n.y, -n.z);
  mesh->name = "Skin";
  mesh->MarkChanged();
  return mesh;
}

engine::Template MakeHitEffectTemplate(Color color) {
  engine::Template t;
  t.name = "HitEffect";
  t.build = [color](SceneObject& root) {
    auto& particles = root.AddComponent<ParticleSystem>();
    particles.duration = 0.3f;
    particles.bursts = {{0.0f, 24}};
    particles.startLifetimeMin = 0.35f;
    // The sparks leave in one burst at the start, so the last is gone after 0.7 s, before the
    // object is destroyed at 1 s. A lifetime above 1 s would be cut short.
    particles.startLifetimeMax = 0.7f;
    particles.startSpeedMin = 1.0f;
    particles.startSpeedMax = 2.5f;
    particles.startSizeMin = 0.04f;
    particles.startSizeMax = 0.09f;
    particles.startColorA = color;
    particles.startColorB = Color{0.85f, 0.8f, 0.72f, 1.0f};
    particles.gravityModifier = 0.6f;
    particles.drag = 1.5f;
    particles.shape = ParticleSystem::Shape::Sphere;
    particles.shapeRadius = 0.05f;
    particles.colorOverLifetime = {{0.0f, Color::White()}, {1.0f, Color{1, 1, 1, 0}}};
    // A short-lived effect: gone by itself once its sparks have died.
    root.scene().Destroy(root, 1.0f);
  };
  return t;
}

}  // namespace kestrabo::detail
