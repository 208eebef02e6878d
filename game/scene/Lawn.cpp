#include "game/scene/Lawn.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace kestrabo {

using namespace engine;

namespace {

// Grass with soft patches; drawn over the ground's top with linear filtering.
std::shared_ptr<Texture> MakeGrassTexture(uint32_t seed) {
  constexpr int n = 64;
  auto tex = std::make_shared<Texture>(n, n);
  tex->name = "Grass";
  tex->filterMode = Texture::FilterMode::Bilinear;
  tex->wrapMode = Texture::WrapMode::Repeat;
  Random random(seed);
  std::vector<float> noise(n * n);
  for (float& v : noise) v = random.value();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // A cheap blur makes patches instead of speckles.
      float sum = 0.0f;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) sum += noise[((y + dy + n) % n) * n + (x + dx + n) % n];
      const float k = sum / 25.0f;
      tex->SetPixel(x, y, Color::LerpUnclamped({0.47f, 0.78f, 0.33f, 1}, {0.62f, 0.88f, 0.40f, 1}, (k - 0.4f) * 5.0f));
    }
  tex->Apply();
  return tex;
}

}  // namespace

SceneObject& BuildLawn(Scene& scene, float radius) {
  SceneObject& root = scene.CreateObject("Ground");
  // A round grassy platform with an earthy rim: one mesh for the grass on
  // top, one for the soil of the rim.
  auto disc = Mesh::CreateDisc(radius, 0.45f, 96);
  for (Vector2& uv : disc->uv) uv *= 3.0f;  // the grass repeats a few times across
  auto top = std::make_shared<Mesh>(), rim = std::make_shared<Mesh>();
  for (size_t t = 0; t + 2 < disc->triangles.size(); t += 3) {
    bool flat = true;
    for (int k = 0; k < 3; ++k) flat = flat && disc->normals[disc->triangles[t + k]].y > 0.999f;
    Mesh& dst = flat ? *top : *rim;
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = disc->triangles[t + k];
      dst.triangles.push_back(static_cast<uint32_t>(dst.vertices.size()));
      dst.vertices.push_back(disc->vertices[v]);
      dst.normals.push_back(disc->normals[v]);
      dst.uv.push_back(disc->uv[v]);
    }
  }
  top->MarkChanged();
  rim->MarkChanged();
  auto grass = std::make_shared<Material>();
  grass->name = "Grass";
  grass->mainTexture = MakeGrassTexture(scene.runtime().seed() + 7);
  auto soil = std::make_shared<Material>(Color{0.86f, 0.62f, 0.42f, 1.0f});
  soil->name = "Soil";
  for (auto [mesh, material] : {std::pair{top, grass}, std::pair{rim, soil}}) {
    SceneObject& part = scene.CreateObject(mesh == top ? "Grass" : "Soil", &root.transform());
    auto& r = part.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material = material;
    r.castShadows = false;
  }
  return root;
}

}  // namespace kestrabo
