/*
 * Builds a scene that shows one voxel model on a lawn, with camera, light, sparkles, a floating
 * score and an optional overlay. Registration only stores the builder; when the scene is built,
 * the model is fetched first, from a database or, failing that, from a generated test shape, with
 * the reason logged. Either source yields two parallel lists, cell ids and texture coordinates,
 * which must stay the same length. The extent of the filled cells then sizes the lawn, the camera
 * distance and the effects.
 */
#include "game/scene/ModelViewer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/VoxelOcclusionGrid.h"
#include "game/scene/GameGlyphs.h"
#include "game/scene/Lawn.h"
#include "game/scene/ModelViewerOverlay.h"
#include "game/scene/MyAnimalsRow.h"
#include "game/scene/ViewerTurntable.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/UserModels.h"

namespace kestrabo {

using namespace engine;

namespace {

// Hue counts in whole turns and wraps, so 1.25 equals 0.25. For h = 0.5, s = v = 1 the sector i is
// 3 and f is 0, giving p = 0, q = 1 and the colour (0, 1, 1).
Color Hsv(float h, float s, float v) {
  h = h - std::floor(h);
  const float i = std::floor(h * 6.0f), f = h * 6.0f - i;
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // A tiny negative hue can round to exactly 1 after wrapping, making i 6; the remainder brings it
  // back to sector 0.
  switch (static_cast<int>(i) % 6) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

}  // namespace

ModelViewer::Model ModelViewer::MakeTestModel() {
  Model m;
  m.name = "test cubes";
  m.gridSize = {22, 20, 22};
  m.voxelSize = 0.1f;
  // Palette: 16 hues x 4 shades, one texel each.
  constexpr int hues = 16, shades = 4;
  // The extra row under the shades holds the three face colours in columns 0 to 2.
  m.texture = std::make_shared<Texture>(hues, shades + 1);
  m.texture->name = "TestPalette";
  for (int h = 0; h < hues; ++h)
    for (int s = 0; s < shades; ++s)
      m.texture->SetPixel(h, s, Hsv(float(h) / hues, 0.55f + 0.1f * s, 0.98f - 0.06f * s));
  m.texture->SetPixel(0, shades, Color{1.0f, 1.0f, 1.0f, 1.0f});    // eye white
  m.texture->SetPixel(1, shades, Color{0.12f, 0.1f, 0.16f, 1.0f});  // pupil
  m.texture->SetPixel(2, shades, Color{1.0f, 0.55f, 0.65f, 1.0f});  // cheeks
  m.texture->Apply();
  const Vector3Int g = m.gridSize;
  const Vector3 half = Vector3(g) * 0.5f;
  // A rounded block (a superellipsoid) standing on its floor.
  auto inside = [&](int x, int y, int z) {
    // Maps the cell's centre to -1..1 on each axis: with 22 cells, x = 0 gives (0.5 - 11) / 11,
    // about -0.95. Coordinates outside the grid land beyond 1 and count as outside, so the front
    // test below may ask for z - 1 at z = 0.
    const Vector3 p = (Vector3(x, y, z) + 0.5f - half) / half;
    return std::pow(std::abs(p.x), 3.0f) + std::pow(std::abs(p.y), 3.0f) + std::pow(std::abs(p.z), 3.0f) <= 1.0f;
  };
  for (int y = 0; y < g.y; ++y)
    for (int z = 0; z < g.z; ++z)
      for (int x = 0; x < g.x; ++x) {
        if (!inside(x, y, z)) continue;
        // Rainbow layers from the bottom up, with a soft checker so single cubes read.
        Vector2Int texel((y * hues) / g.y, (x / 2 + z / 2 + y / 2) % 2);
        // On the front (the -z side, facing the camera): two eyes and rosy cheeks.
        if (2 * z < g.z && !inside(x, y, z - 1)) {
          // Mirrors left and right: x = 10 and 11 both give 0, x = 7 and 14 both give 3.
          const int ex = std::abs(2 * x + 1 - g.x) / 2;  // columns from the middle
          if (ex >= 3 && ex <= 5 && y >= 11 && y <= 13) texel = {0, shades};
          // Must follow the eye white, as it overwrites the inner lower 2 x 2 of that 3 x 3 patch.
          if (ex >= 3 && ex <= 4 && y >= 11 && y <= 12) texel = {1, shades};
          if (ex >= 6 && ex <= 7 && y >= 8 && y <= 9) texel = {2, shades};
        }
        // x runs fastest, then z, then y: cell (1, 2, 3) becomes 1 + 22 * (3 + 22 * 2) = 1035.
        // Build decodes ids through the occlusion grid, so both must agree on this order.
        m.cells.push_back(x + g.x * (z + g.z * y));
        // Aiming at the texel's centre keeps neighbouring palette colours from bleeding in.
        m.uvs.push_back(m.texture->TexelCenter(texel.x, texel.y));
      }
  return m;
}

// Notice is written only when the test cubes stand in for the requested model; on success it is
// left as it came.
ModelViewer::Model ModelViewer::LoadModel(const Options& options, std::string& notice) {
  std::filesystem::path manifest = options.manifest;
  if (manifest.empty()) {
    if (auto found = FindModelManifest()) manifest = *found;
  }
  if (manifest.empty()) {
    notice = "no model database found; showing the built-in test cubes";
    return MakeTestModel();
  }
  ModelDatabase db = LoadModelDatabase(manifest);
  // User models join before the checks below, so modelIndex can select them too.
  if (db.database && !options.userModels.empty())
    AppendUserModels(db, LoadUserModels(options.userModels, db.database->VoxelGridSize));
  if (!db.database || db.database->AllModelsVoxels.empty()) {
    notice = "the model database " + manifest.string() + " has no usable model; showing the built-in test cubes";
    return MakeTestModel();
  }
  const auto& models = db.database->AllModelsVoxels;
  if (options.modelIndex < 0 || static_cast<size_t>(options.modelIndex) >= models.size()) {
    // The list is known to be non-empty here, so size() - 1 cannot wrap.
    notice = fmt::format("the database has {} models (0 to {}); there is no model {}, showing the built-in test cubes",
                         models.size(), models.size() - 1, options.modelIndex);
    return MakeTestModel();
  }
  const VoxelData& data = *models[static_cast<size_t>(options.modelIndex)];
  Model m;
  m.name = static_cast<size_t>(options.modelIndex) < db.modelNames.size() ? db.modelNames[options.modelIndex]
                                                                          : fmt::format("model {}", options.modelIndex);
  m.gridSize = db.database->VoxelGridSize;
  // The clamp keeps the start within the names: 10 built-in models and 12 names leave two, while 8
  // names leave none.
  m.myAnimals.assign(db.modelNames.begin() + std::ptrdiff_t(std::min(db.builtInModels, db.modelNames.size())),
                     db.modelNames.end());
  // Position within the user's own models: index 11 with 10 built in becomes 1.
  if (static_cast<size_t>(options.modelIndex) >= db.builtInModels)
    m.myAnimal = options.modelIndex - static_cast<int>(db.builtInModels);
  m.voxelSize = db.database->voxelSize;
  m.texture = data.MyTexture;
  // Stops at the shortest of the three arrays, so uneven data is cut rather than read past its
  // end.
  const size_t n = std::min({data.ModelVoxels.size(), data.ModelUVsX.size(), data.ModelUVsY.size()});
  const int cellCount = m.gridSize.x * m.gridSize.y * m.gridSize.z;
  for (size_t i = 0; i < n; ++i) {
    // Skips the id together with its texture coordinate, keeping both lists aligned.
    if (data.ModelVoxels[i] >= cellCount) continue;
    m.cells.push_back(data.ModelVoxels[i]);
    // Coordinates are stored in ten-thousandths: 5000 becomes 0.5.
    m.uvs.emplace_back(data.ModelUVsX[i] * 0.0001f, data.ModelUVsY[i] * 0.0001f);
  }
  return m;
}

void ModelViewer::Register(Runtime& runtime, Options options) {
  // The lambda holds its own copy of the options, since it can run after this call has returned.
  runtime.sceneManager().Register(kSceneName, [options](Scene& scene) { Build(scene, options); });
}

void ModelViewer::Build(Scene& scene, const Options& options) {
  scene.name = kSceneName;
  std::string notice;
  Model model = LoadModel(options, notice);
  if (!notice.empty()) Log::Write("viewer", notice);
  Runtime& rt = scene.runtime();
  BakeGameGlyphs(rt, nullptr);

  // The model: one pooled-style voxel object per cell, sharing one cube
  // mesh and a few material variations, coloured by texture coordinate.
  SceneObject& root = scene.CreateObject("Model");
  auto cube = Mesh::CreateCube(1.0f);
  std::vector<std::shared_ptr<Material>> variations;
  for (int i = 0; i < 3; ++i) {
    auto mat = std::make_shared<Material>();
    mat->name = fmt::format("Voxel{}", i);
    mat->mainTexture = model.texture;
    mat->voxelEdges = true;
    variations.push_back(mat);
  }
  auto grid = std::make_shared<VoxelOcclusionGrid>(model.gridSize);
  const Vector3Int g = model.gridSize;
  const float vs = model.voxelSize;
  // Both start beyond the opposite end, so the first cell replaces them. Measuring filled cells
  // rather than the grid keeps empty margins out of the centring and framing.
  Vector3Int lo(g), hi(-1);
  for (int id : model.cells) {
    const Vector3Int c = grid->Coordinate(id);
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Centred across the ground, standing on it.
  const Vector3 centre((float(lo.x + hi.x) + 1.0f) * 0.5f, float(lo.y), (float(lo.z + hi.z) + 1.0f) * 0.5f);
  for (size_t i = 0; i < model.cells.size(); ++i) {
    const int id = model.cells[i];
    const Vector3Int c = grid->Coordinate(id);
    SceneObject& voxel = scene.CreateObject("Voxel", &root.transform());
    // For the test cubes the centre in x is 11, so column 0 lies at (0.5 - 11) * 0.1 = -1.05. The
    // lowest layer's centre is half a voxel up, which puts its underside at y = 0, the lawn's top.
    voxel.transform().SetLocalPosition((Vector3(c) + 0.5f - centre) * vs);
    voxel.transform().SetLocalScale(Vector3(vs));
    auto& r = voxel.AddComponent<MeshRenderer>();
    r.mesh = cube;
    r.material = variations[static_cast<size_t>(rt.random().Range(0, static_cast<int>(variations.size())))];
    r.SetUV(model.uvs[i]);
    r.BindVoxelCell(grid, id);
  }
  // Both end cells count, hence the + 1: columns 0 to 21 at 0.1 measure 2.2.
  const Vector3 extent = Vector3(hi - lo + 1) * vs;
  const float footprint = std::max(extent.x, extent.z);

  BuildLawn(scene, footprint * 0.62f + 0.7f);

  // The camera looks at the model from the front and a little above, with
  // the whole model and some ground in view whatever its size.
  SceneObject& camObj = scene.CreateObject("Main Camera");
  auto& cam = camObj.AddComponent<Camera>();
  cam.fieldOfView = 50.0f;
  const float halfV = glm::radians(cam.fieldOfView) * 0.5f;
  const float aspect = cam.effectiveAspect();
  // The aspect scales the tangent, not the angle itself.
  const float halfH = std::atan(std::tan(halfV) * aspect);
  // Half the ground diagonal, so the model stays in view at any turn. The distance takes the
  // larger need of height and width, then adds this radius to measure from the model's front. The
  // test cubes have radius 1.56: a square view gives about 5.6, while an aspect of 0.5 lets width
  // decide and gives about 9.5.
  const float radius = 0.5f * std::max(glm::length(Vector2(extent.x, extent.z)), 0.5f);
  // Some room above the model for the interface's top bar and title.
  const float dist = std::max((extent.y * 0.75f + 0.4f) / std::tan(halfV), (radius + 0.3f) / std::tan(halfH)) + radius;
  const Vector3 focus(0.0f, extent.y * 0.4f, 0.0f);
  camObj.transform().SetPosition(focus + Vector3(0.0f, dist * 0.32f, -dist));
  // Needs the position set first, as the direction is taken from there.
  camObj.transform().LookAt(focus);

  SceneObject& sun = scene.CreateObject("Sun");
  sun.AddComponent<Light>();
  // Slants down and away from the camera's side, so the model's front is lit.
  sun.transform().SetRotation(LookRotation(Vector3(-0.5f, -0.85f, 0.45f), Vector3(0, 1, 0)));

  // A floating score over the model and gold sparkles around it, as the
  // game shows them when parts fall.
  SceneObject& score = scene.CreateObject("Score");
  // In front of the model whichever way it is turned.
  score.transform().SetPosition({radius * 0.3f, extent.y * 0.72f, -radius - 0.2f});
  auto& scoreText = score.AddComponent<TextMesh>();
  scoreText.text = "+40";
  // The test cubes would get 2.2 * 0.12 = 0.264 and are raised to 0.3.
  scoreText.characterSize = std::clamp(std::max(extent.x, extent.y) * 0.12f, 0.3f, 0.45f);
  scoreText.color = Color{1.0f, 0.85f, 0.25f, 1.0f};
  SceneObject& sparkles = scene.CreateObject("Sparkles");
  sparkles.transform().SetPosition({0.0f, 0.05f, 0.0f});
  auto& ps = sparkles.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.duration = 1.0f;
  ps.rateOverTime = 30.0f;
  ps.shape = ParticleSystem::Shape::Cone;
  ps.coneAngle = 12.0f;
  // Wider than half the footprint, so sparkles also rise beside the model and not just inside it.
  ps.shapeRadius = footprint * 0.6f;
  ps.startSpeedMin = 0.4f;
  ps.startSpeedMax = 0.9f;
  ps.startLifetimeMin = 1.2f;
  ps.startLifetimeMax = 2.0f;
  ps.startSizeMin = 0.08f;
  ps.startSizeMax = 0.16f;
  ps.startColorA = Color{1.0f, 0.9f, 0.4f, 1.0f};
  ps.startColorB = Color{1.0f, 1.0f, 0.85f, 1.0f};
  // Alpha begins and ends at 0, so sparkles neither pop in nor vanish abruptly; over a 2 second
  // life the fade-in takes 0.3 seconds.
  ps.colorOverLifetime = {{0.0f, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.8f}}, {1.0f, {1, 1, 1, 0}}};
  // At 30 a second living at most 2 seconds, about 60 are alive at once, well under this cap.
  ps.maxParticles = 200;

  if (options.overlay) {
    ModelViewerOverlay::Info info;
    info.modelName = model.name;
    info.voxelCount = static_cast<int>(model.cells.size());
    ModelViewerOverlay::Build(scene, info, root.transform(), 30.0f);
    // The test cubes carry no user names, so they get no row.
    if (!model.myAnimals.empty()) MyAnimalsRow::Build(scene, model.myAnimals, model.myAnimal);
  }
  // Voxels are children of the root, so this one rotation turns them all; the overlay is given the
  // same 30 degrees.
  root.transform().SetLocalRotation(QuaternionFromEuler({0.0f, 30.0f, 0.0f}));
}

}  // namespace kestrabo
