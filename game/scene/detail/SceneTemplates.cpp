/*
 * Supplies assets that are put together in code: the set of projectile skins and the target
 * marker's picture. Skins combine a mesh from the model database with sound pools looked up by
 * animal name, and a missing database, model or audio system leaves the matching part empty
 * instead of stopping the build.
 */
#include "game/scene/detail/SceneTemplates.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/common/AnimalType.h"
#include "game/voxels/ModelDatabase.h"

namespace kestrabo::detail {

using namespace engine;

namespace {

// The order must match the numeric values of AnimalType, because the loop below casts its index to
// that type.
constexpr const char* kAnimalNames[9] = {"Cow",     "Cat",    "Donkey", "Elephant", "Hog",
                                         "Ostrich", "Rabbit", "Seal",   "Sheep"};

SoundFX PoolFrom(Runtime& rt, const std::string& group) {
  SoundFX fx;
  if (rt.hasAudio()) fx.myAudios = rt.audio().bank().Clips(group);
  return fx;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<ProjectileSkin> MakeProjectileSkins(Runtime& rt, const ModelDatabase* looks, float size) {
  std::vector<ProjectileSkin> skins;
  // One material serves all the skins, so a change to it shows on each.
  auto plain = std::make_shared<Material>();
  plain->name = "Skin";
  for (int i = 0; i < 9; ++i) {
    ProjectileSkin skin;
    skin.animal = static_cast<AnimalType>(i);
    const std::string name = kAnimalNames[i];
    if (looks) {
      const SmallVoxelModel* model = looks->FindSkin(name);
      // The exact name wins, with lower case as the second try. If both fail, the mesh stays null
      // and the projectile template puts in a sphere.
      if (!model) model = looks->FindSkin(Lower(name));
      if (model) skin.mesh = MakeSkinMesh(model->model, size);
    }
    skin.material = plain;
    skin.IdleSound = PoolFrom(rt, "animal." + name + ".RepeatingIdle");
    skin.ShootSound = PoolFrom(rt, "animal." + name + ".Shoot");
    skin.HitSound = PoolFrom(rt, "animal." + name + ".Hit");
    skins.push_back(std::move(skin));
  }
  return skins;
}

std::shared_ptr<Texture> MakeMarkerTexture(Color color) {
  constexpr int n = 64;
  auto tex = std::make_shared<Texture>(n, n, Color::Clear());
  tex->name = "TargetMarker";
  tex->filterMode = Texture::FilterMode::Bilinear;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distance from the middle, where 1 is the edge of the picture; the half steps measure from
      // texel centres.
      const float r = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) / (n * 0.5f);
      // Soft edges: the alpha ramps over a texel or two.
      auto band = [](float v, float lo, float hi) {
        const float w = 0.04f;
        const float a = std::clamp((v - lo) / w, 0.0f, 1.0f);
        const float b = std::clamp((hi - v) / w, 0.0f, 1.0f);
        return std::min(a, b);
      };
      // A ring from 0.70 to 0.95 and a disc out to 0.24. The disc's lower bound of -1 keeps its
      // inner ramp at full. At r = 0.72 the ring's alpha is 0.02 / 0.04 = 0.5.
      const float a = std::max(band(r, 0.70f, 0.95f), band(r, -1.0f, 0.24f));
      tex->SetPixel(x, y, Color{color.r, color.g, color.b, a * color.a});
    }
  tex->Apply();
  return tex;
}

}  // namespace kestrabo::detail
