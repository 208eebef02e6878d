// kestrabo-models: inspects .vox files and builds the model database from a
// manifest, reporting every file it refuses. Exit codes: 0 all good, 2 bad
// arguments, 3 a file or the manifest refused.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/voxels/ModelDatabase.h"
#include "game/voxels/VoxReader.h"

namespace fs = std::filesystem;
using namespace kestrabo;

namespace {

constexpr int kBadArguments = 2;
constexpr int kBadData = 3;

int Info(const std::vector<fs::path>& files) {
  int status = 0;
  for (const fs::path& file : files) {
    VoxReadResult r = ReadVoxFile(file);
    if (!r) {
      std::fprintf(stderr, "%s: %s\n", file.string().c_str(), r.error.c_str());
      status = kBadData;
      continue;
    }
    const VoxModel& m = *r.model;
    std::map<uint8_t, int> used;
    for (const VoxVoxel& v : m.voxels) ++used[v.colorIndex];
    // Width, height (the file's z) and depth, as the game stands the model.
    std::printf("%s\n  size: %d x %d x %d (width x height x depth)\n  voxels: %zu\n  colours: %zu%s\n",
                file.string().c_str(), m.size.x, m.size.z, m.size.y, m.voxels.size(), used.size(),
                m.hasPalette ? "" : " (default palette)");
    for (const auto& [index, count] : used) {
      const uint32_t c = m.ColorOf(index);
      std::printf("    %3d  #%02x%02x%02x  %d\n", index, RedOf(c), GreenOf(c), BlueOf(c), count);
    }
  }
  return status;
}

int Build(const fs::path& manifest) {
  const ModelDatabase db = LoadModelDatabase(manifest);
  if (db.database) {
    const auto& d = *db.database;
    std::printf("grid: %d x %d x %d cells, voxel size %g\n", d.VoxelGridSize.x, d.VoxelGridSize.y, d.VoxelGridSize.z,
                double(d.voxelSize));
    for (size_t i = 0; i < d.AllModelsVoxels.size(); ++i)
      std::printf("  level model %2zu  %-12s %6zu voxels\n", i, db.modelNames[i].c_str(),
                  d.AllModelsVoxels[i]->ModelVoxels.size());
    for (const SmallVoxelModel& s : db.skins)
      std::printf("  skin  %-12s %5zu voxels\n", s.name.c_str(), s.model.voxels.size());
    for (const SmallVoxelModel& s : db.birds)
      std::printf("  bird  %-12s %5zu voxels\n", s.name.c_str(), s.model.voxels.size());
  }
  for (const std::string& e : db.errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (db.database && db.database->AllModelsVoxels.empty()) {
    std::fprintf(stderr, "%s: no level model could be loaded\n", manifest.string().c_str());
    return kBadData;
  }
  return db.errors.empty() ? 0 : kBadData;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Inspects voxel models and builds the model database"};
  app.require_subcommand(1);
  std::vector<fs::path> files;
  fs::path manifest;
  CLI::App* info = app.add_subcommand("info", "print the size, voxel count and colours of .vox files");
  info->add_option("files", files, ".vox files")->required();
  CLI::App* build = app.add_subcommand("build", "build the model database from a manifest and report it");
  build->add_option("manifest", manifest, "the manifest (TOML)")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : kBadArguments;
  }
  if (*info) return Info(files);
  return Build(manifest);
}
