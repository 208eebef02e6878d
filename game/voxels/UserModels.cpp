/*
 * Turns the .vox files of a folder into models placed on the grid and adds the usable ones to the
 * model database. The bytes of a file pass through scene reading, fitting and grid building in
 * that order. The first step that fails leaves its message in the record and its data null, which
 * marks the model as left out.
 */
#include "game/voxels/UserModels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "game/voxels/ModelDatabase.h"
#include "game/voxels/UserModelCheck.h"
#include "game/voxels/VoxSceneReader.h"

namespace kestrabo {

bool IsUserModelFileName(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  if (name.empty() || name.front() == '.') return false;
  std::string ext = p.extension().string();
  // std::tolower is undefined for a negative char, so each one passes through unsigned char first.
  // Cat.VOX then matches like cat.vox.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".vox";
}

std::string UserModel::Verdict() const {
  if (!usable()) return fmt::format("{}: {} (left out)", file.string(), error);
  std::string line = fmt::format("{}: plays as '{}' ({} x {} x {}, {} voxels)", file.string(), name, size.x, size.y,
                                 size.z, data->ModelVoxels.size());
  for (const std::string& n : notes) line += "; " + n;
  return line;
}

std::vector<std::filesystem::path> ListUserModelFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // A missing folder sets ec at once and gives an empty list; an error part way ends the loop and
  // keeps the entries found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Whatever stands under a model's name is listed: reading it says what
    // it is when it is no model file (a folder, a pipe, a broken link).
    if (IsUserModelFileName(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

UserModel CheckUserModelFile(const std::filesystem::path& file, const engine::Vector3Int& gridSize) {
  std::string bytes, error;
  if (!LoadVoxBytes(file, bytes, error)) {
    UserModel u;
    // File and name are filled in on failure too, so Verdict can say which file was left out.
    u.file = file;
    u.name = file.stem().string();
    u.error = std::move(error);
    return u;
  }
  return CheckUserModel(file, VoxBytesOf(bytes), gridSize);
}

UserModel CheckUserModel(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         const engine::Vector3Int& gridSize) {
  UserModel u;
  u.file = file;
  u.name = file.stem().string();
  VoxSceneResult read = ReadVoxScene(bytes);
  if (!read) {
    u.error = read.error;
    return u;
  }
  UserModelFit fit = FitUserModel(std::move(*read.scene), gridSize);
  if (!fit) {
    u.error = fit.error;
    return u;
  }
  VoxelDataResult built = BuildVoxelData(fit.model, gridSize);
  if (!built.data) {
    u.error = built.error;
    return u;
  }
  u.data = std::move(built.data);
  // The file has z up and the grid y, so the last two swap: 10 x 20 x 30 in the file becomes 10
  // wide, 30 high and 20 deep.
  u.size = {fit.model.size.x, fit.model.size.z, fit.model.size.y};
  u.notes = std::move(fit.notes);
  return u;
}

std::vector<UserModel> LoadUserModels(const std::filesystem::path& folder, const engine::Vector3Int& gridSize) {
  std::vector<UserModel> models;
  for (const std::filesystem::path& file : ListUserModelFiles(folder))
    models.push_back(CheckUserModelFile(file, gridSize));
  return models;
}

void AppendUserModels(ModelDatabase& database, const std::vector<UserModel>& models) {
  if (!database.database) return;
  for (const UserModel& u : models) {
    if (!u.usable()) continue;
    // Both lists grow together, so lists of equal length stay matched index by index.
    database.database->AllModelsVoxels.push_back(u.data);
    database.modelNames.push_back(u.name);
  }
}

}  // namespace kestrabo
