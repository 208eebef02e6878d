#pragma once
#include "engine/core/Template.h"
#include "game/common/GameLayers.h"
#include "game/config/BirdConfig.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace kestrabo {

class BonusManager;
class LevelManager;
class SaveLoadManager;
class UIDrag;
struct BirdCounts;
struct ModelDatabase;

struct BirdsRigOptions {
  BirdConfig birds;
  engine::Camera* camera = nullptr;
  LevelManager* levelManager = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  UIDrag* aim = nullptr;                 // gets the birds' band as its sky
  const ModelDatabase* looks = nullptr;  // the birds' models; none: plain boxes
  BirdCounts* counts = nullptr;          // optional: the run's tally
  GameLayers layers;
};

// The bonus birds: the manager with its spawn points on the camera, the
// bird template with its five models, and the band the aim meets in the
// sky at the depth birds fly at.
struct BirdsRig {
  BonusManager* manager = nullptr;
  engine::Template bird;

  // Call inside a scene construction.
  static BirdsRig Build(engine::Scene& scene, const BirdsRigOptions& options);
};

// The bird: a kinematic body on the birds' layer with its collider, the
// five models (wings flapping when the model has them apart), the reward
// text and the burst.
engine::Template MakeBirdTemplate(const ModelDatabase* looks, const BirdConfig& config, const GameLayers& layers);

}  // namespace kestrabo
