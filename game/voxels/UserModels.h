#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxelData.h"

namespace kestrabo {

struct ModelDatabase;

// A .vox file of the player's own models folder and what became of it.
struct UserModel {
  std::filesystem::path file;
  std::string name;                // the file name without its extension
  VoxelDataRef data;               // the model on the grid; null when it is left out
  engine::Vector3Int size{0};      // its width, height and depth on the grid
  std::vector<std::string> notes;  // what was done to make it fit
  std::string error;               // why it is left out

  bool usable() const { return data != nullptr; }
  // One line for the log: the file and its verdict.
  std::string Verdict() const;
};

// Whether the game reads a file of that name from the models folder: its
// name ends in .vox in any case and it is not hidden.
bool IsUserModelFileName(const std::filesystem::path& file);

// The entries of a models folder named as .vox files (in any case, hidden
// ones left out), sorted by name so every run sees the same order; what is
// not a regular file among them is named when it is checked. A missing
// folder has none.
std::vector<std::filesystem::path> ListUserModelFiles(const std::filesystem::path& folder);

// Reads and checks one file the way the game does (FitUserModel) and places
// it on the grid.
UserModel CheckUserModelFile(const std::filesystem::path& file, const engine::Vector3Int& gridSize);
// The same for the bytes of a file already read.
UserModel CheckUserModel(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         const engine::Vector3Int& gridSize);

// Every file of the folder, usable or not, in folder order.
std::vector<UserModel> LoadUserModels(const std::filesystem::path& folder, const engine::Vector3Int& gridSize);

// Puts the usable models after the built-in ones, in folder order: they
// join the level cycle after the built-in animals.
void AppendUserModels(ModelDatabase& database, const std::vector<UserModel>& models);

}  // namespace kestrabo
