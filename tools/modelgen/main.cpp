// Writes the default models: the level animals, the projectile skins and
// the bonus birds as .vox files, and the manifest that lists them.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "game/voxels/Connectivity.h"
#include "game/voxels/VoxWriter.h"
#include "tools/modelgen/Catalog.h"
#include "tools/modelgen/Preview.h"

namespace fs = std::filesystem;
using namespace kestrabo;
using namespace kestrabo::modelgen;

namespace {

// One grid for every level model: 64,000 cells (a model id is 16-bit), and
// the largest animal fits with at least two free cells on every side.
constexpr int kGrid[3] = {40, 40, 40};
// fmt writes a float in its shortest form, so the manifest line reads voxel_size = 0.1.
constexpr float kVoxelSize = 0.1f;
// Free cells kept on every side, so a level animal may span at most 40 - 2 * 2 = 36 cells along an
// axis: 36 passes and 37 is refused.
constexpr int kMargin = 2;
constexpr int kMinVoxels = 1000, kMaxVoxels = 12000;
constexpr int kSheetPixels = 200;

// Pairs a model with its entry. The entry is not owned and must outlive this record, because
// Manifest and the closing report read names through the pointer.
struct Written {
  const CatalogEntry* entry;
  VoxModel model;
};

// Returns the first fault found, or an empty string when the model may be written. The parts test
// holds for every role; the size limits depend on the role.
std::string Check(const CatalogEntry& entry, const VoxModel& m) {
  const int count = int(m.voxels.size());
  if (const int parts = CountParts(m); parts != 1)
    return fmt::format("{} separate parts, expected one: {}", parts, DescribeStrayParts(m));
  if (entry.role == ModelRole::Level) {
    if (count < kMinVoxels || count > kMaxVoxels)
      return fmt::format("{} voxels, outside {}..{}", count, kMinVoxels, kMaxVoxels);
    // File axes: y is depth, z is height.
    if (m.size.x > kGrid[0] - 2 * kMargin || m.size.z > kGrid[1] - 2 * kMargin || m.size.y > kGrid[2] - 2 * kMargin)
      return fmt::format("{} x {} x {} does not fit the grid with its margin", m.size.x, m.size.z, m.size.y);
  } else if (std::max({m.size.x, m.size.y, m.size.z}) > kSmallModelSize || count == 0) {
    return fmt::format("{} x {} x {} is not a small model", m.size.x, m.size.z, m.size.y);
  }
  return {};
}

// Lists the models in the order given, so the caller must have sorted the level list already.
std::string Manifest(std::vector<Written>& level, const std::vector<Written>& skins,
                     const std::vector<Written>& birds) {
  std::string out =
      "# The default models, written by kestrabo-modelgen.\n"
      "# Level models come in level order, smallest first. Each animal stands\n"
      "# on the grid floor, faces +x and shows its left side (-z) to a camera\n"
      "# in front of it.\n\n";
  out += fmt::format("[grid]\nsize = [{}, {}, {}]\nvoxel_size = {}\n", kGrid[0], kGrid[1], kGrid[2], kVoxelSize);
  auto section = [&](const char* name, const std::vector<Written>& list) {
    for (const Written& w : list)
      out += fmt::format("\n[[{}]]\nname = \"{}\"\nfile = \"{}\"\n", name, w.entry->name, w.entry->file);
  };
  section("model", level);
  section("skin", skins);
  section("bird", birds);
  return out;
}

// An empty string from WriteVoxFile means success. The fault is printed here, so the caller only
// has to count it.
bool WriteModel(const fs::path& out, const CatalogEntry& entry, const VoxModel& m) {
  if (std::string fault = WriteVoxFile(out / entry.file, m); !fault.empty()) {
    std::fprintf(stderr, "kestrabo-modelgen: %s: %s\n", (out / entry.file).string().c_str(), fault.c_str());
    return false;
  }
  return true;
}

// The manifest entry of a bird's wings: "HenWings" in birds/hen-wings.vox.
const CatalogEntry& WingsEntry(const CatalogEntry& bird) {
  // A deque, because emplace_back leaves its existing elements where they are. Written::entry
  // keeps pointers to them, which a growing vector would leave dangling.
  static std::deque<CatalogEntry> entries;
  for (const CatalogEntry& e : entries)
    if (e.name == bird.name + "Wings") return e;
  std::string file = bird.file;
  // Goes in before the four characters of ".vox": birds/hen.vox has 13, so the insertion is at 9
  // and gives birds/hen-wings.vox. A shorter name than the extension would make the index wrap.
  file.insert(file.size() - 4, "-wings");
  return entries.emplace_back(CatalogEntry{bird.name + "Wings", ModelRole::Bird, bird.build, file});
}

bool WriteText(const fs::path& path, const std::string& text) {
  // Through a temporary file, so an interrupted build never leaves half a manifest.
  const fs::path tmp = path.string() + ".tmp";
  {
    // The stream lives only in this block, so the file is closed before the rename below.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the default voxel models and their manifest"};
  fs::path out, preview;
  app.add_option("--out", out, "folder to write the models and manifest.toml into")->required();
  app.add_option("--preview", preview, "also write a PNG of each model into this folder");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help through this exception; exit then gives 0, and real argument
    // errors become 2.
    return app.exit(e) == 0 ? 0 : 2;
  }

  std::error_code ec;
  for (const fs::path& dir : {out, out / "skins", out / "birds"}) fs::create_directories(dir, ec);
  if (!preview.empty()) fs::create_directories(preview, ec);

  std::vector<Written> level, skins, birds;
  std::vector<std::vector<uint8_t>> levelPictures, smallPictures;
  // A failed entry is reported and skipped, so one run names every entry that fails.
  int failures = 0;
  for (const CatalogEntry& entry : Catalog()) {
    VoxModel m = Generate(entry);
    if (std::string fault = Check(entry, m); !fault.empty()) {
      std::fprintf(stderr, "kestrabo-modelgen: %s: %s\n", entry.name.c_str(), fault.c_str());
      ++failures;
      continue;
    }
    if (entry.role == ModelRole::Bird) {
      // The body and the wings go to files of their own, so the game can beat the wings.
      BirdParts parts = GenerateBirdParts(entry);
      const CatalogEntry& wings = WingsEntry(entry);
      // If the body fails, the wings are not tried, and the bird counts as one failure.
      if (!WriteModel(out, entry, parts.body) || !WriteModel(out, wings, parts.wings)) {
        ++failures;
        continue;
      }
      // Body before wings: the manifest lists them in this order.
      birds.push_back({&entry, std::move(parts.body)});
      birds.push_back({&wings, std::move(parts.wings)});
    } else if (!WriteModel(out, entry, m)) {
      ++failures;
      continue;
    }
    // Must come before m is moved into a list below. A preview that cannot be written is reported
    // but does not count as a failure.
    if (!preview.empty()) {
      const std::string png = fmt::format("{}{}.png", entry.role == ModelRole::Level ? "" : "small-", entry.name);
      if (std::string fault = WritePreview(m, preview / png); !fault.empty())
        std::fprintf(stderr, "kestrabo-modelgen: %s: %s\n", png.c_str(), fault.c_str());
      (entry.role == ModelRole::Level ? levelPictures : smallPictures).push_back(RenderPreview(m, kSheetPixels));
    }
    // Birds were already listed as two parts above.
    if (entry.role != ModelRole::Bird)
      (entry.role == ModelRole::Level ? level : skins).push_back({&entry, std::move(m)});
  }
  // One failure is enough to leave manifest.toml untouched, though models that passed are already
  // on disk.
  if (failures) return 1;
  if (!preview.empty()) {
    WriteContactSheet(levelPictures, kSheetPixels, 5, preview / "sheet-level.png");
    WriteContactSheet(smallPictures, kSheetPixels, 5, preview / "sheet-small.png");
  }

  // Smallest first, as the manifest promises; animals with equal voxel counts keep their catalog
  // order.
  std::stable_sort(level.begin(), level.end(),
                   [](const Written& a, const Written& b) { return a.model.voxels.size() < b.model.voxels.size(); });
  if (!WriteText(out / "manifest.toml", Manifest(level, skins, birds))) {
    std::fprintf(stderr, "kestrabo-modelgen: %s: cannot be written\n", (out / "manifest.toml").string().c_str());
    return 1;
  }
  for (const Written& w : level)
    std::printf("%-10s %6zu voxels  %d x %d x %d\n", w.entry->name.c_str(), w.model.voxels.size(), w.model.size.x,
                w.model.size.z, w.model.size.y);
  return 0;
}
