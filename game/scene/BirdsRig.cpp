/*
 * Prepares the bonus birds: a template that builds one bird object, and the manager, spawn points
 * and aiming sheet that go with it. MakeBirdTemplate turns the voxel models into meshes once and
 * keeps them in the template's build function, which assembles a root with collider, controller,
 * five bird models, reward text and feather burst. The helpers register their parts in the
 * BonusController as they go. BirdsRig::Build then gives the template to the BonusManager, and
 * connects the level manager and the aim when they are present.
 */
#include "game/scene/BirdsRig.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VoxelMeshBuilder.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"
#include "game/birds/WingFlap.h"
#include "game/destruction/FloatingBonusText.h"
#include "game/destruction/SetText.h"
#include "game/flow/LevelManager.h"
#include "game/scene/KeepInView.h"
#include "game/shooting/Animal.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ModelDatabase.h"

namespace kestrabo {

using namespace engine;

namespace {

// The order must match BirdType, because an index into this array is cast straight to that enum
// and back. The names are also keys: "Crow" finds the models "Crow" and "CrowWings" and the sounds
// "bird.Crow.Shoot" and its like.
constexpr std::array<const char*, 5> kBirdNames = {"Hen", "Chick", "Crow", "HornBill", "Parrot"};
// Without a model, a bird is a box of its main colour.
constexpr std::array<Color, 5> kBirdColors = {Color{0.96f, 0.95f, 0.9f, 1.0f}, Color{0.99f, 0.85f, 0.27f, 1.0f},
                                              Color{0.16f, 0.16f, 0.2f, 1.0f}, Color{0.14f, 0.14f, 0.16f, 1.0f},
                                              Color{0.86f, 0.14f, 0.14f, 1.0f}};

// One bird's look: the body, and each wing with the shoulder it turns at.
struct BirdLook {
  std::shared_ptr<Mesh> body;
  // Either entry stays null when that side has no voxels, and both do when the bird has no usable
  // wing model.
  std::shared_ptr<Mesh> wing[2];  // the far side (+z), the near side (-z)
  Vector3 shoulder[2]{Vector3(0.0f), Vector3(0.0f)};
  Vector3 extent{0.0f};
};

// Our axes from the file's: (x, y, z) = (file x, file z, file y).
Vector3Int Dims(const VoxModel& m) {
  return {m.size.x, m.size.z, m.size.y};
}

// The model's colours in the grid order of the mesh builder; `keep` picks
// the voxels (cell coordinates, our axes).
template <class Keep>
std::vector<Color> Cells(const VoxModel& m, const Vector3Int& dims, Keep keep) {
  // Cells start transparent, which marks them empty. The index runs along x first, then z, then y:
  // in a 4 x 3 x 2 grid (x, y, z) the cell (1, 2, 1) lands at 1 + 4 * (1 + 2 * 2) = 21.
  std::vector<Color> cells(static_cast<size_t>(dims.x * dims.y * dims.z), Color{0, 0, 0, 0});
  for (const VoxVoxel& v : m.voxels) {
    const Vector3Int c(v.x, v.z, v.y);
    // A voxel outside the declared box is dropped, as its index could fall into another row or
    // past the end of the array.
    if (c.x >= dims.x || c.y >= dims.y || c.z >= dims.z || !keep(c)) continue;
    const uint32_t rgba = m.ColorOf(v.colorIndex);
    cells[static_cast<size_t>(c.x + dims.x * (c.z + dims.z * c.y))] =
        Color{RedOf(rgba) / 255.0f, GreenOf(rgba) / 255.0f, BlueOf(rgba) / 255.0f, 1.0f};
  }
  return cells;
}

BirdLook MakeBirdLook(const VoxModel& body, const VoxModel* wings, float size) {
  BirdLook look;
  const Vector3Int dims = Dims(body);
  // The longest side is scaled to `size`: a 10 x 8 x 16 model at size 1 gets voxels of 0.0625 and
  // an extent of 0.625 x 0.5 x 1. The 1 in the list prevents a division by zero for an empty box.
  const float voxel = size / float(std::max({dims.x, dims.y, dims.z, 1}));
  look.extent = Vector3(dims) * voxel;
  look.body = VoxelMeshBuilder::Build(dims, Cells(body, dims, [](Vector3Int) { return true; }), voxel);
  look.body->name = "Bird";
  // Wings come in a file of their own with the body's box; each side hangs
  // from the point where it meets the body: its innermost column, lowest row.
  if (!wings || Dims(*wings) != dims) return look;
  // The loop is reached only when both boxes match, since the pivot and shoulder are measured in
  // the body's grid.
  for (int side = 0; side < 2; ++side) {
    // Compares the cell's centre with the middle of the depth. At depth 4, layers 2 and 3 are the
    // far side; at depth 5 the middle layer 2 gives 5 > 5, which is false, so it goes to the near
    // side.
    auto onSide = [&](Vector3Int c) { return (2 * c.z + 1 > dims.z) == (side == 0); };
    float sumX = 0.0f;
    int count = 0, lowY = dims.y, innerZ = side == 0 ? dims.z : 0;
    for (const VoxVoxel& v : wings->voxels) {
      const Vector3Int c(v.x, v.z, v.y);
      if (!onSide(c)) continue;
      sumX += float(c.x) + 0.5f;
      ++count;
      lowY = std::min(lowY, c.y);
      // Finds the wing's face towards the body. For the far side that is the lowest z; for the
      // near side it is the highest z plus one, because a cell's outer face lies one past its
      // index.
      innerZ = side == 0 ? std::min(innerZ, c.z) : std::max(innerZ, c.z + 1);
    }
    // Leaves this wing null and keeps the average below from dividing by zero.
    if (count == 0) continue;
    const Vector3 pivot(sumX / float(count), float(lowY), float(innerZ));
    // The mesh takes its origin at the pivot, given as a fraction of the box, and the shoulder is
    // the same point measured from the box's centre. The two must stay in step, or the resting
    // wing shifts off the body. With depth 6, pivot z 4 and voxels of 0.1, the shoulder's z is (4
    // - 3) * 0.1 = 0.1.
    look.wing[side] = VoxelMeshBuilder::Build(dims, Cells(*wings, dims, onSide), voxel, pivot / Vector3(dims));
    look.wing[side]->name = "BirdWing";
    look.shoulder[side] = (pivot - Vector3(dims) * 0.5f) * voxel;
  }
  return look;
}

// Without an audio system the result has no clips assigned, so birds can still be built.
SoundFX Calls(Runtime& rt, const std::string& group) {
  SoundFX fx;
  if (rt.hasAudio()) fx.myAudios = rt.audio().bank().Clips(group);
  return fx;
}

void AddBirdModel(Scene& scene, Transform& parent, Runtime& rt, const BirdLook& look, BirdType kind,
                  const std::shared_ptr<Material>& material, BonusController& controller) {
  const std::string name = kBirdNames[static_cast<size_t>(kind)];
  SceneObject& model = scene.CreateObject(name, &parent);
  auto& renderer = model.AddComponent<MeshRenderer>();
  renderer.mesh = look.body;
  renderer.material = material;
  Transform* wings[2] = {nullptr, nullptr};
  for (int side = 0; side < 2; ++side) {
    if (!look.wing[side]) continue;
    SceneObject& wing = scene.CreateObject(side == 0 ? "WingFar" : "WingNear", &model.transform());
    wing.transform().SetLocalPosition(look.shoulder[side]);
    auto& r = wing.AddComponent<MeshRenderer>();
    r.mesh = look.wing[side];
    r.material = material;
    wings[side] = &wing.transform();
  }
  // One wing is enough for the flap component, so the other pointer may be null.
  if (wings[0] || wings[1]) {
    auto& flap = model.AddComponent<WingFlap>();
    flap.RightWing = wings[0];
    flap.LeftWing = wings[1];
  }
  auto& player = model.AddComponent<AudioSource>();
  auto& animal = model.AddComponent<Animal>();
  animal.thisBird = kind;
  animal.LaunchSoundPlayer = &player;
  animal.IdleSound = Calls(rt, "bird." + name + ".RepeatingIdle");
  animal.ShootSound = Calls(rt, "bird." + name + ".Shoot");
  animal.HitSound = Calls(rt, "bird." + name + ".Hit");
  controller.AllAnimalsToShoot.push_back(&animal);
}

// A puff of feathers, played where the bird was.
void AddBurst(Scene& scene, Transform& parent, BonusController& controller) {
  SceneObject& burst = scene.CreateObject("Burst", &parent);
  auto& particles = burst.AddComponent<ParticleSystem>();
  particles.playOnAwake = false;
  particles.duration = 0.2f;
  particles.bursts = {{0.0f, 28}};
  particles.startLifetimeMin = 0.6f;
  particles.startLifetimeMax = 1.2f;
  particles.startSpeedMin = 0.6f;
  particles.startSpeedMax = 1.8f;
  particles.startSizeMin = 0.05f;
  particles.startSizeMax = 0.11f;
  particles.startColorA = Color::White();
  particles.startColorB = Color{0.92f, 0.86f, 0.74f, 1.0f};
  particles.startRotationMax = 180.0f;
  particles.angularVelocityMax = 240.0f;
  particles.gravityModifier = 0.15f;
  particles.drag = 2.0f;
  particles.shape = ParticleSystem::Shape::Sphere;
  particles.shapeRadius = 0.15f;
  // World space leaves the feathers where they burst, even if the parent moves on.
  particles.simulationSpace = ParticleSystem::SimulationSpace::World;
  particles.colorOverLifetime = {{0.0f, Color::White()}, {0.7f, Color::White()}, {1.0f, Color{1, 1, 1, 0}}};
  burst.SetActive(false);
  controller.ParticleEffects = &particles;
}

void AddRewardText(Scene& scene, Transform& parent, float height, BonusController& controller) {
  SceneObject& text = scene.CreateObject("BonusText", &parent);
  text.transform().SetLocalPosition({0.0f, height, 0.0f});
  auto& mesh = text.AddComponent<TextMesh>();
  mesh.color = Color{1.0f, 0.86f, 0.2f, 1.0f};
  mesh.characterSize = 0.32f;
  auto& setter = text.AddComponent<SetText>();
  setter.thisTextMesh = &mesh;
  auto& floating = text.AddComponent<FloatingBonusText>();
  floating.text = &mesh;
  floating.riseSpeed = 0.4f;
  floating.lifetime = 2.0f;
  text.AddComponent<KeepInView>();
  text.SetActive(false);
  controller.BonusTextGO = &text;
  controller.BonusText = &setter;
}

}  // namespace

Template MakeBirdTemplate(const ModelDatabase* looks, const BirdConfig& config, const GameLayers& layers) {
  std::vector<BirdLook> birdLooks;
  // Half the configured size is the smallest collider side. The loop widens each axis to the
  // largest bird, so a single box covers whichever of the five models is shown.
  Vector3 extent(config.size * 0.5f);
  for (size_t i = 0; i < kBirdNames.size(); ++i) {
    BirdLook look;
    const SmallVoxelModel* body = looks ? looks->FindBird(kBirdNames[i]) : nullptr;
    // Wings are used only together with a body model; the fallback cube has none.
    const SmallVoxelModel* wings = looks ? looks->FindBird(std::string(kBirdNames[i]) + "Wings") : nullptr;
    if (body) {
      look = MakeBirdLook(body->model, wings ? &wings->model : nullptr, config.size);
    } else {
      look.body = Mesh::CreateCube(config.size * 0.6f);
      look.extent = Vector3(config.size * 0.6f);
    }
    extent = glm::max(extent, look.extent);
    birdLooks.push_back(std::move(look));
  }
  auto palette = std::make_shared<Material>();
  palette->name = "Bird";
  std::vector<std::shared_ptr<Material>> plain;
  for (const Color& c : kBirdColors) plain.push_back(std::make_shared<Material>(c));

  Template t;
  t.name = "BonusBird";
  // Runs for each bird built, after this function has returned, so it captures copies. The meshes
  // and materials are shared between birds, so changing one changes them all. `looks` is copied
  // only as a pointer, and the database must outlive the template because the build searches it
  // again.
  t.build = [birdLooks, extent, palette, plain, config, layers, looks](SceneObject& root) {
    Scene& scene = root.scene();
    root.SetLayer(layers.Bonus);
    auto& body = root.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& box = root.AddComponent<BoxCollider>();
    box.SetSize(extent);
    auto& controller = root.AddComponent<BonusController>();
    controller.RBD = &body;
    controller.ScaleUpDownInTime = config.ScaleUpDownInTime;

    SceneObject& render = scene.CreateObject("Render", &root.transform());
    controller.RenderGameOBject = &render;
    for (size_t i = 0; i < birdLooks.size(); ++i) {
      const bool modelled = looks && looks->FindBird(kBirdNames[i]);
      AddBirdModel(scene, render.transform(), scene.runtime(), birdLooks[i], static_cast<BirdType>(i),
                   modelled ? palette : plain[i], controller);
    }
    // The text sits 0.2 above the top of the shared box: with a height of 1 that is 0.7 over the
    // root.
    AddRewardText(scene, root.transform(), extent.y * 0.5f + 0.2f, controller);
    AddBurst(scene, root.transform(), controller);
  };
  return t;
}

BirdsRig BirdsRig::Build(Scene& scene, const BirdsRigOptions& o) {
  BirdsRig rig;
  rig.bird = MakeBirdTemplate(o.looks, o.birds, o.layers);
  // Without a camera the spawn points and the sheet below are created with no parent.
  Transform* cam = o.camera ? &o.camera->transform() : nullptr;

  SceneObject& managerObject = scene.CreateObject("BonusManager");
  auto& m = managerObject.AddComponent<BonusManager>();
  m.NormalLevelBonusTypes = o.birds.NormalLevelBonusTypes;
  m.TimeTrialLevelBonusTypes = o.birds.TimeTrialLevelBonusTypes;
  m.OneGunLevelBonusTypes = o.birds.OneGunLevelBonusTypes;
  m.BirdSeasonLevelBonusTypes = o.birds.BirdSeasonLevelBonusTypes;
  m.MoneyPrices = o.birds.MoneyPrices;
  m.distance = o.birds.distance;
  m.saveloamMgr = o.saveLoad;
  m.myLevelMGR = o.levelManager;
  m.myCamera = o.camera;
  m.BonusCtrl = rig.bird;
  m.counts = o.counts;
  // The spawn points ride with the camera, so birds always enter at the
  // sides of what is on screen.
  float depth = 0.0f;
  for (size_t i = 0; i < o.birds.SpawnPoints.size(); ++i) {
    SceneObject& point = scene.CreateObject("SpawnPoint" + std::to_string(i), cam);
    point.transform().SetLocalPosition(o.birds.SpawnPoints[i]);
    m.SpawnPoints.push_back(&point.transform());
    // Adds up to the mean z of the spawn points: 10, 12 and 14 give 12. With no points the loop
    // never runs, so nothing is divided by zero and the depth stays 0.
    depth += o.birds.SpawnPoints[i].z / float(o.birds.SpawnPoints.size());
  }
  rig.manager = &m;
  if (o.levelManager) o.levelManager->Bonusmgr = &m;

  // Where the aim ray meets nothing else it meets this sheet at the birds'
  // depth: the marker then shows where a shot will be when it lands, and a
  // player can aim ahead of a bird.
  SceneObject& band = scene.CreateObject("BirdBand", cam);
  band.SetLayer(o.layers.BirdBand);
  band.transform().SetLocalPosition({0.0f, 0.0f, depth});
  auto& bandBody = band.AddComponent<Rigidbody>();
  bandBody.SetKinematic(true);
  bandBody.SetUseGravity(false);
  band.AddComponent<BoxCollider>().SetSize({60.0f, 60.0f, 0.02f});
  if (o.aim) {
    // A bird under the aim takes the marker, as the model does.
    o.aim->RaycastMask |= LayerBit(o.layers.Bonus);
    // The sheet goes into a mask of its own because it spans the view at the birds' depth. In
    // RaycastMask it could stop the ray before anything farther away. This mask is replaced,
    // whereas the one above only gains a bit.
    o.aim->SkyMask = LayerBit(o.layers.BirdBand);
  }
  return rig;
}

}  // namespace kestrabo
