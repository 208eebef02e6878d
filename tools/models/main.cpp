// kestrabo-models: inspects .vox files, builds the model database from a
// manifest, and checks and adds a player's own models, reporting every file
// it refuses. Exit codes: 0 all good, 1 a file could not be written, 2 bad
// arguments, 3 a file or the manifest refused.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/RegularFile.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ModelManifest.h"
#include "game/voxels/UserModels.h"
#include "game/voxels/UserModelsFolder.h"
#include "game/voxels/VoxReader.h"
#include "game/voxels/VoxSceneReader.h"

namespace fs = std::filesystem;
using namespace kestrabo;

namespace {

// main hands back whatever Info, Build, Check or Add returns, so these values are the exit status
// the shell sees.
constexpr int kCannotWrite = 1;
constexpr int kBadArguments = 2;
constexpr int kBadData = 3;

// A refused file is reported and skipped, and the rest are still read. The status is never set
// back, so one bad file among ten good ones makes the whole run end in kBadData.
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
    // The map keeps the colours in index order for the listing below, and its size is the number
    // of different colours in use, not the length of the palette.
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
    // The above is the file's first model; its scene, when it has one, is
    // what the game plays.
    if (m.modelsInFile > 1) std::printf("  models in the file: %d\n", m.modelsInFile);
    // The scene reader goes through the file a second time on its own. Its failure is printed with
    // the rest of the report and does not change the exit status, which depends on ReadVoxFile
    // alone.
    const VoxSceneResult scene = ReadVoxSceneFile(file);
    if (!scene) {
      std::printf("  scene: %s\n", scene.error.c_str());
    } else if (const VoxScene& s = *scene.scene; s.shapes > 0) {
      std::printf("  scene: %d shape%s shown, %d hidden; %d x %d x %d (width x height x depth), %zu voxels\n", s.shapes,
                  s.shapes == 1 ? "" : "s", s.hiddenShapes, s.size.x, s.size.z, s.size.y, s.cells.size());
    }
  }
  return status;
}

// Prints what was loaded to stdout even when some entries failed, then every error to stderr. A
// manifest that loads only in part is therefore shown in full but still ends in kBadData.
int Build(const fs::path& manifest) {
  const ModelDatabase db = LoadModelDatabase(manifest);
  if (db.database) {
    const auto& d = *db.database;
    std::printf("grid: %d x %d x %d cells, voxel size %g\n", d.VoxelGridSize.x, d.VoxelGridSize.y, d.VoxelGridSize.z,
                double(d.voxelSize));
    // The index i pairs AllModelsVoxels with modelNames, so the two lists must stay in the same
    // order. The numbers printed count from 0.
    for (size_t i = 0; i < d.AllModelsVoxels.size(); ++i)
      std::printf("  level model %2zu  %-12s %6zu voxels\n", i, db.modelNames[i].c_str(),
                  d.AllModelsVoxels[i]->ModelVoxels.size());
    for (const SmallVoxelModel& s : db.skins)
      std::printf("  skin  %-12s %5zu voxels\n", s.name.c_str(), s.model.voxels.size());
    for (const SmallVoxelModel& s : db.birds)
      std::printf("  bird  %-12s %5zu voxels\n", s.name.c_str(), s.model.voxels.size());
  }
  for (const std::string& e : db.errors) std::fprintf(stderr, "%s\n", e.c_str());
  // A database without a single level model is refused even when no error was recorded for it.
  if (db.database && db.database->AllModelsVoxels.empty()) {
    std::fprintf(stderr, "%s: no level model could be loaded\n", manifest.string().c_str());
    return kBadData;
  }
  return db.errors.empty() ? 0 : kBadData;
}

// The grid and the built-in animals the player's models join: from the
// given manifest, else the installed one.
struct Target {
  // These defaults hold when no manifest is given and none is installed: models are then checked
  // against 40 x 40 x 40 cells and no built-in animals are counted.
  engine::Vector3Int grid{40, 40, 40};
  size_t builtIn = 0;
};

// Returns false only when a manifest was named or found but could not be read. The reason is
// printed here, so callers just return kBadData.
bool FindTarget(const fs::path& given, Target& t) {
  fs::path manifest = given;
  if (manifest.empty()) {
    auto found = FindModelManifest();
    if (!found) {
      std::fprintf(stderr,
                   "kestrabo-models: the model database is not installed; checking against a %d x %d x %d grid\n",
                   t.grid.x, t.grid.y, t.grid.z);
      // A missing installation is no failure: t keeps its defaults, and the message has told the
      // user which grid is used.
      return true;
    }
    manifest = *found;
  }
  ManifestReadResult m = ReadModelManifest(manifest);
  if (!m) {
    std::fprintf(stderr, "%s\n", m.error.c_str());
    return false;
  }
  t.grid = m.manifest->gridSize;
  t.builtIn = m.manifest->models.size();
  return true;
}

int Check(const fs::path& where, const fs::path& manifest) {
  Target t;
  if (!FindTarget(manifest, t)) return kBadData;
  std::error_code ec;
  // With an error code is_directory returns false instead of throwing, so a path that does not
  // exist is handed on as a single file and gets its verdict in the loop below.
  const std::vector<fs::path> files = fs::is_directory(where, ec) ? ListUserModelFiles(where) : std::vector{where};
  // An empty folder counts as success, since nothing in it was refused.
  if (files.empty()) {
    std::printf("%s: no .vox files\n", where.string().c_str());
    return 0;
  }
  int status = 0, usable = 0;
  for (const fs::path& file : files) {
    const UserModel u = CheckUserModelFile(file, t.grid);
    std::printf("%s\n", u.Verdict().c_str());
    if (u.usable())
      ++usable;
    else
      status = kBadData;
  }
  // With three files of which one is refused, this prints "2 of 3 usable" and the status is
  // kBadData.
  std::printf("%d of %zu usable\n", usable, files.size());
  return status;
}

// All the checks come before the first change on disk, so a refused name, manifest, model or
// target leaves the models folder as it was. Keep new checks above create_directories.
int Add(const fs::path& file, const fs::path& dataDir, const fs::path& manifest, bool replace) {
  if (!IsUserModelFileName(file.filename())) {
    std::fprintf(stderr, "%s: the game reads only files named NAME.vox (and no hidden ones); not added\n",
                 file.string().c_str());
    return kBadArguments;
  }
  Target t;
  if (!FindTarget(manifest, t)) return kBadData;
  // Read once: what is checked is what is copied.
  std::string bytes, error;
  if (!LoadVoxBytes(file, bytes, error)) {
    std::fprintf(stderr, "%s: %s\nnot added\n", file.string().c_str(), error.c_str());
    return kBadData;
  }
  const UserModel u = CheckUserModel(file, VoxBytesOf(bytes), t.grid);
  if (!u.usable()) {
    std::fprintf(stderr, "%s\nnot added\n", u.Verdict().c_str());
    return kBadData;
  }
  const auto folder = UserModelsFolder(dataDir);
  if (!folder) {
    std::fprintf(stderr,
                 "kestrabo-models: there is no data folder (neither XDG_DATA_HOME nor HOME is set); use --data-dir\n");
    return kBadArguments;
  }
  const fs::path target = *folder / file.filename();
  std::error_code ec;
  // What stands at the name itself: a link counts, wherever it leads.
  const fs::file_status there = fs::symlink_status(target, ec);
  // The status is that of the link itself, so a link leading nowhere also counts as existing and
  // needs --replace.
  const bool existed = fs::exists(there);
  if (existed && !replace) {
    std::fprintf(stderr, "%s already exists; not added (--replace replaces it)\n", target.string().c_str());
    return kBadData;
  }
  // Replacing is meant for files and links only; a folder of that name, for example, is refused
  // even with --replace. Links need their own test because symlink_status does not report them as
  // regular files.
  if (existed && !fs::is_regular_file(there) && !fs::is_symlink(there)) {
    std::fprintf(stderr, "%s is not a file; not replaced\n", target.string().c_str());
    return kBadData;
  }
  // Written to a new temporary file and renamed over the name, so the game
  // never reads half a copy and no link standing in the folder is written
  // through.
  fs::create_directories(*folder, ec);
  if (!engine::RegularFile::WriteAtomically(target, bytes, &error)) {
    std::fprintf(stderr, "%s: cannot be written: %s\n", target.string().c_str(), error.c_str());
    return kCannotWrite;
  }
  // The status was taken before the write, so it still tells of the link that the rename has since
  // replaced.
  if (fs::is_symlink(there))
    std::printf("%s was a link; it is now the model itself, and what the link led to is left as it was\n",
                target.string().c_str());
  // Where it lands among the player's models, which come in name order.
  const std::vector<UserModel> mine = LoadUserModels(*folder, t.grid);
  // Counts the usable models that come before the new one; refused files take no number. If a.vox
  // is usable, b.vox is refused and c.vox is new, position is 1: with 25 built-in animals, c is
  // "your animal 2" and level model 26, as level models count from 0.
  size_t position = 0;
  for (const UserModel& m : mine) {
    if (m.file.filename() == target.filename()) break;
    if (m.usable()) ++position;
  }
  std::printf("%s %s as %s\n", existed ? "replaced" : "added", file.string().c_str(), target.string().c_str());
  std::printf("'%s' is your animal %zu, level model %zu after the %zu built-in animals\n", u.name.c_str(), position + 1,
              t.builtIn + position, t.builtIn);
  for (const std::string& note : u.notes) std::printf("note: it %s\n", note.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Inspects voxel models and builds the model database"};
  // Exactly one subcommand must be given, which is why main can end in Build without testing for
  // it.
  app.require_subcommand(1);
  std::vector<fs::path> files;
  fs::path manifest;
  CLI::App* info = app.add_subcommand("info", "print the size, voxel count and colours of .vox files");
  info->add_option("files", files, ".vox files")->required();
  CLI::App* build = app.add_subcommand("build", "build the model database from a manifest and report it");
  build->add_option("manifest", manifest, "the manifest (TOML)")->required();
  // The options are bound to these variables by reference and filled in by parse. Both check and
  // add write to `against`, which works because only one of them can run.
  fs::path folder, addFile, dataDir, against;
  bool replace = false;
  CLI::App* check = app.add_subcommand("check", "check a folder of your own models (or one file) as the game will");
  check->add_option("dir", folder, "the folder (or a .vox file)")->required();
  check->add_option("--manifest", against, "the model database to check against (default: the installed one)");
  CLI::App* add = app.add_subcommand("add", "check a model and copy it into your models folder");
  // ExistingFile turns away missing paths and folders during parsing, so those end in
  // kBadArguments before Add is called.
  add->add_option("file", addFile, "the .vox file")->required()->check(CLI::ExistingFile);
  add->add_option("--data-dir", dataDir, "the game's data folder (default: the user's data folder)");
  add->add_option("--manifest", against, "the model database to check against (default: the installed one)");
  add->add_flag("--replace", replace, "replace a model of the same file name");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a ParseError, for which exit gives 0. The library's various
    // other codes are all folded into kBadArguments.
    return app.exit(e) == 0 ? 0 : kBadArguments;
  }
  if (*info) return Info(files);
  if (*check) return Check(folder, against);
  if (*add) return Add(addFile, dataDir, against, replace);
  return Build(manifest);
}
