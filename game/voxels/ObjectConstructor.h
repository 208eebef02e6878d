#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "game/voxels/GradientTypes.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelCube.h"
#include "game/voxels/VoxelDict.h"
#include "game/voxels/VoxelGrid.h"

namespace engine {
class BoxCollider;
class Material;
class Texture;
class Transform;
class VoxelOcclusionGrid;
}  // namespace engine

namespace kestrabo {

// Turns the model database into what the player sees. At start-up it makes
// one voxel object per grid cell (the pool) and never makes or destroys one
// again; for each level it returns every voxel to its cell, hidden and inert,
// then switches on and colours the voxels of the level's model and reveals
// it one layer per frame from the bottom up.
//
// Colours come from texture coordinates: all voxels share a few material
// variations, every variation gets the model's colour texture at each build,
// and each voxel's renderer carries the coordinate of its colour's texel.
class ObjectConstructor : public engine::Component {
 public:
  // The working model list: the database's models in database order after
  // each reset, shuffled in place for a level number past its end (the same
  // order for every lookup of that number).
  std::vector<VoxelDataRef> RandomVoxelDataList;
  std::shared_ptr<const SOVoxelDatabaseIndexes> voxelDatabase;
  // Its world box's minimum corner anchors the grid.
  engine::Ref<engine::BoxCollider> CreatedInBBox;
  engine::Template BoxPrefab;
  // Added to a pooled voxel the first time a model uses its cell: the
  // renderer and colliders, which most cells of the grid never need.
  engine::Template BoxParts;
  // Scene transforms that live as long as this component.
  engine::Transform* VoxelsGridParent = nullptr;
  engine::Transform* ModelVoxelsParent = nullptr;
  std::vector<std::shared_ptr<engine::Material>> MaterialVariationsList;
  std::vector<int32_t> CurrentModelVoxelsIds;
  int32_t CurrentModelVoxelsCount = 0;
  VoxelDataRef CurrentModel;  // the model the last build showed
  engine::Bounds CurrentModelBoundingBox;
  VoxelDict AllVoxelsDict;
  // Every pooled voxel; position in the list = cell id.
  std::vector<VoxelCube*> AllVoxels;
  // World position of the centre of cell (0, 0, 0).
  engine::Vector3 offset{0.0f};
  GradientTypes CurrentGradient = GradientTypes::A;
  bool ShowVoxels = false;
  // Development step-through: the model index shown next, and one-shot
  // requests to step forward or back through the models.
  int32_t indexTosHow = 0;
  bool ShowNext = false;
  bool ShowPrevious = false;

  // Hidden-voxel culling shared by every pooled renderer (made with the pool).
  std::shared_ptr<engine::VoxelOcclusionGrid> occlusionGrid;
  // The real-time clock of the reset's time budget, in seconds. Unset, it is
  // the wall clock in a windowed run and the frame clock in a headless one,
  // so headless runs stay identical from machine to machine.
  std::function<double()> resetClock;
  // While it holds, nobody sees the model (the loading card is over it):
  // the reset keeps to its time budget alone and the build reveals every
  // layer in one frame, since frames that show nothing only keep the
  // player waiting.
  std::function<bool()> unseen;

  // Creates the pool; once, at start-up. The argument is not used.
  void BuildInitialVoxelGrid(int LevelNumber);
  // Returns every voxel to its cell, hidden, and restores the model list.
  engine::Routine ResetVoxels(int LevelNumber);
  // The index of the level's model in the working model list.
  int ReturnNewLevel(int currentLEvelNumber);
  // Builds the level's model, one layer per frame.
  engine::Routine BuildVoxelModel(int CurrentLevelNumber);
  // Publishes the model's voxel count and bounding box after a build.
  void UpdateCurrentVoxelsCount(int LevelNumber);
  void BuildCurrentModelBBox(const std::vector<VoxelCube*>& _AllVoxels);
  void PrepareMaterials(std::vector<std::shared_ptr<engine::Material>>& materials,
                        const std::shared_ptr<engine::Texture>& CurrentTexture);

  void Update() override;

 private:
  engine::Vector3Int GiveMeGridCoordinate(const engine::Vector3Int& GridSize, int index) const;
  engine::Vector3 CellCentre(const engine::Vector3Int& cell) const;
  double RealNow() const;
  engine::Routine StepThrough(int step);

  void ReturnMovers();
  void MoveToModel();
  void PutInCell(VoxelCube& v);
  void GiveParts(VoxelCube& v);

  engine::RoutineHandle stepRoutine_;
  // The level number the working list is shuffled for (-1: database order),
  // and the order it was shuffled from.
  int shuffledFor_ = -1;
  std::vector<VoxelDataRef> databaseOrder_;
  size_t templateComponents_ = 0;
  bool templateHasBody_ = false;
  bool templateHasParts_ = false;
  size_t partsComponents_ = 0;  // components BoxParts adds
  // Cells whose voxel has its parts, in the order they got them: only these
  // can have been changed since the first reset.
  std::vector<int32_t> partCells_;
  bool poolReset_ = false;
  // Voxels waiting for their new parent, one list per routine.
  std::vector<VoxelCube*> resetMovers_;
  std::vector<VoxelCube*> buildMovers_;
  std::vector<engine::Transform*> transforms_;
  engine::Matrix4x4 gridToLocal_{1.0f};
  engine::Quaternion gridRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 gridScale_{1.0f};
};

}  // namespace kestrabo
