/*
 * Parses the TOML model manifest and stops at the first fault, giving a message with file, line
 * and field. Reading from disk ends in the text parser, which hands the parsed table to a one-shot
 * parser class. Its checks report by throwing an internal exception, which becomes the result's
 * error before the call returns. Unknown keys are refused, so a misspelling does not pass
 * silently. Listed files are resolved to paths but not opened.
 */
#include "game/voxels/ModelManifest.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace kestrabo {

namespace {

struct Failure {
  std::string message;
};

// Holds only a reference to the path, so it must not outlive that argument; its one use is a
// temporary within a single expression.
class ManifestParser {
 public:
  explicit ManifestParser(const std::filesystem::path& path) : path_(path) {}

  // Does not return, so code after a check may dereference the checked value. A message reads like
  // manifest.toml:7: model[0].file: missing.
  [[noreturn]] void Fail(const toml::source_region& where, std::string_view field, std::string_view fault) const {
    throw Failure{fmt::format("{}:{}: {}: {}", path_.string(), where.begin.line, field, fault)};
  }
  [[noreturn]] void Fail(const toml::node& node, std::string_view field, std::string_view fault) const {
    Fail(node.source(), field, fault);
  }

  // Keys are checked first, so a misspelled [grid] is reported as an unknown key and not as a
  // missing table.
  ModelManifest Parse(const toml::table& root) {
    ModelManifest m;
    m.path = path_;
    for (auto&& [key, node] : root) {
      const std::string k(key.str());
      if (k != "grid" && k != "model" && k != "skin" && k != "bird") Fail(node, k, "unknown key");
    }

    const toml::node* gridNode = root.get("grid");
    if (!gridNode) Fail(root.source(), "grid", "missing");
    const toml::table* grid = gridNode->as_table();
    if (!grid) Fail(*gridNode, "grid", "must be a table");
    ParseGrid(*grid, m);

    m.models = ParseEntries(root, "model");
    m.skins = ParseEntries(root, "skin");
    m.birds = ParseEntries(root, "bird");
    // The skin and bird sections may be absent, but a manifest without a level model is refused.
    if (m.models.empty()) Fail(root.source(), "model", "the manifest lists no model");
    return m;
  }

 private:
  void ParseGrid(const toml::table& grid, ModelManifest& m) {
    for (auto&& [key, node] : grid) {
      const std::string k(key.str());
      if (k != "size" && k != "voxel_size") Fail(node, "grid." + k, "unknown key");
    }
    const toml::node* sizeNode = grid.get("size");
    if (!sizeNode) Fail(grid.source(), "grid.size", "missing");
    const toml::array* size = sizeNode->as_array();
    if (!size || size->size() != 3) Fail(*sizeNode, "grid.size", "must be an array of 3 whole numbers");
    int64_t dims[3];
    for (size_t i = 0; i < 3; ++i) {
      auto v = (*size)[i].value<int64_t>();
      // value() also converts a whole float, so it takes the is_integer test to refuse 40.0.
      if (!v || !(*size)[i].is_integer()) Fail(*sizeNode, "grid.size", "must be an array of 3 whole numbers");
      // Bounded first, so the product below cannot overflow.
      if (*v < 1 || *v > kMaxGridAxis)
        Fail(*sizeNode, "grid.size",
             fmt::format("each axis must be 1 to {} (the most the search for cut-off parts handles)", kMaxGridAxis));
      dims[i] = *v;
    }
    const int64_t cells = dims[0] * dims[1] * dims[2];
    // 40 x 40 x 40 is 64,000 and passes; 41 x 41 x 41 is 68,921 and does not, as 16-bit ids end at
    // 65,535.
    if (cells > kMaxGridCells)
      Fail(*sizeNode, "grid.size",
           fmt::format("{} cells, more than the {} a model id can address", cells, kMaxGridCells));
    m.gridSize = {static_cast<int>(dims[0]), static_cast<int>(dims[1]), static_cast<int>(dims[2])};

    const toml::node* vsNode = grid.get("voxel_size");
    if (!vsNode) Fail(grid.source(), "grid.voxel_size", "missing");
    auto vs = vsNode->value<double>();
    if (!vs || !(vsNode->is_floating_point() || vsNode->is_integer()))
      Fail(*vsNode, "grid.voxel_size", "must be a number");
    // TOML can spell nan and inf, and nan would slip through both comparisons.
    if (!std::isfinite(*vs) || *vs <= 0.0 || *vs > 100.0)
      Fail(*vsNode, "grid.voxel_size", "must be above 0 and at most 100");
    m.voxelSize = static_cast<float>(*vs);
  }

  std::vector<ModelManifestEntry> ParseEntries(const toml::table& root, const std::string& section) {
    std::vector<ModelManifestEntry> out;
    const toml::node* node = root.get(section);
    if (!node) return out;
    const toml::array* list = node->as_array();
    if (!list || !list->is_array_of_tables()) Fail(*node, section, "must be an array of tables ([[" + section + "]])");
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
      const toml::table& t = *(*list)[i].as_table();
      // Counts from 0, so the second [[model]] is reported as model[1].
      const std::string where = fmt::format("{}[{}]", section, i);
      for (auto&& [key, value] : t) {
        const std::string k(key.str());
        if (k != "name" && k != "file") Fail(value, where + "." + k, "unknown key");
      }
      ModelManifestEntry e;
      e.line = static_cast<int>(t.source().begin.line);
      // Once this returns, the name node is known to exist, so the checks below may dereference
      // it.
      e.name = RequireString(t, where, "name");
      if (e.name.empty()) Fail(*t.get("name"), where + ".name", "must not be empty");
      if (!names.insert(e.name).second) Fail(*t.get("name"), where + ".name", "'" + e.name + "' is listed twice");
      const std::string file = RequireString(t, where, "file");
      e.file = ResolveFile(file, *t.get("file"), where + ".file");
      out.push_back(std::move(e));
    }
    return out;
  }

  std::string RequireString(const toml::table& t, const std::string& where, const char* key) {
    const toml::node* n = t.get(key);
    if (!n) Fail(t.source(), where + "." + key, "missing");
    if (!n->is_string()) Fail(*n, where + "." + key, "must be a string");
    return std::string(*n->value<std::string_view>());
  }

  // Model files live beside the manifest: a listed path may not leave its
  // folder, so a manifest cannot make the game read elsewhere.
  std::filesystem::path ResolveFile(const std::string& file, const toml::node& node, const std::string& field) {
    if (file.empty()) Fail(node, field, "must not be empty");
    if (file.find('\0') != std::string::npos) Fail(node, field, "holds a NUL character");
    const std::filesystem::path p(file);
    // On Windows C:a.vox and /a.vox do not count as absolute, so root name and root directory are
    // tested on their own.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
      Fail(node, field, "must be a relative path inside the manifest's folder");
    // Checked before normalising, which would fold a/../b.vox into b.vox and hide the step up;
    // such a path is refused although it ends inside the folder.
    for (const auto& part : p)
      if (part == "..") Fail(node, field, "must be a relative path inside the manifest's folder");
    return path_.parent_path() / p.lexically_normal();
  }

  const std::filesystem::path& path_;
};

}  // namespace

// The path need not exist: it labels messages and supplies the folder for the listed files.
ManifestReadResult ParseModelManifest(std::string_view text, const std::filesystem::path& path) {
  ManifestReadResult r;
  try {
    toml::table root = toml::parse(text, path.string());
    r.manifest = ManifestParser(path).Parse(root);
  } catch (const toml::parse_error& e) {
    r.error = fmt::format("{}:{}: {}", path.string(), e.source().begin.line, e.description());
  } catch (const Failure& f) {
    r.error = f.message;
  }
  return r;
}

ManifestReadResult ReadModelManifest(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ManifestReadResult r;
    r.error = fmt::format("{}: cannot be opened", path.string());
    return r;
  }
  std::ostringstream text;
  // An empty file yields empty text, which parses to an empty table and fails with the grid
  // reported missing.
  text << in.rdbuf();
  return ParseModelManifest(text.str(), path);
}

}  // namespace kestrabo
