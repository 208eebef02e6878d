#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {
class Runtime;
class Scene;
class SceneObject;
class Texture;
}  // namespace engine

namespace kestrabo {

// The model viewer scene: one voxel model of the database standing on its
// round grassy ground under the camera, drawn through the same pooled,
// instanced voxel path the game uses; a swipe turns it. An overlay of
// sample widgets and a frame counter shows the interface drawing. Without
// a model database (or with an index past its end) it shows a built-in
// test model of coloured cubes and says so in the log.
class ModelViewer {
 public:
  static constexpr const char* kSceneName = "ModelViewer";

  struct Options {
    int modelIndex = 0;
    std::filesystem::path manifest;    // empty: the installed database
    std::filesystem::path userModels;  // the player's own models folder, shown after the built-in ones
    bool overlay = true;
  };

  // One model as cells of a grid, with the texture its colours come from.
  struct Model {
    std::string name;
    engine::Vector3Int gridSize{0};
    float voxelSize = 0.1f;
    std::vector<int> cells;            // ids x + X (z + Z y)
    std::vector<engine::Vector2> uvs;  // texture coordinate of each cell's colour
    std::shared_ptr<engine::Texture> texture;
    // The "my animals" row: the player's own models and which of them this is (-1: none).
    std::vector<std::string> myAnimals;
    int myAnimal = -1;
  };

  static void Register(engine::Runtime& runtime, Options options);
  static void Build(engine::Scene& scene, const Options& options);

  // The model to show: from the database when it has one at that index,
  // else the built-in test model.
  static Model LoadModel(const Options& options, std::string& notice);
  // A rounded block of rainbow-coloured cubes with a friendly face.
  static Model MakeTestModel();
};

}  // namespace kestrabo
