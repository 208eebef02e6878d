/*
 * Turns voxel models into the bytes of a .vox file and, on request, puts them on disk. WriteVox
 * lays down the signature, the version and the MAIN header, appends every other chunk as a child
 * of MAIN, and fills in MAIN's children length once the total is known. All chunks go through one
 * ChunkWriter and its single byte buffer, so each chunk has to be closed with the offset Begin
 * gave before the next one opens. WriteVoxFile builds the same bytes and passes them to a file
 * stream.
 */
#include "game/voxels/VoxWriter.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <utility>

namespace kestrabo {

namespace {

using Dict = std::vector<std::pair<std::string, std::string>>;

class ChunkWriter {
 public:
  std::vector<uint8_t> out;

  // Low byte first whatever the host's byte order: 150 becomes 96 00 00 00 in hex, which LoadU32
  // turns back into 150.
  void Put32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void PutI32(int32_t v) { Put32(static_cast<uint32_t>(v)); }
  // Copies exactly four characters and no terminator, so a shorter name must be padded, as "VOX "
  // is.
  void PutId(const char* id) { out.insert(out.end(), id, id + 4); }
  void PutString(const std::string& s) {
    Put32(static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  void PutDict(const Dict& d) {
    Put32(static_cast<uint32_t>(d.size()));
    for (const auto& [key, value] : d) {
      PutString(key);
      PutString(value);
    }
  }

  // Starts a leaf chunk; its content length is filled in by End.
  size_t Begin(const char* id) {
    // The offset returned is that of the content length, just past the id. The second zero is the
    // children length, which stays zero for a leaf.
    PutId(id);
    const size_t at = out.size();
    Put32(0);
    Put32(0);
    return at;
  }
  void End(size_t at) {
    // The 8 bytes taken off are the two length fields: with `at` 24 and 12 bytes of content the
    // buffer ends at 44, and 44 - 24 - 8 = 12.
    const uint32_t content = static_cast<uint32_t>(out.size() - at - 8);
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = static_cast<uint8_t>(content >> (8 * i));
  }

  void Model(const VoxModel& m) {
    // SIZE goes directly ahead of its XYZI because SplitVoxChunks gives voxels to the last SIZE it
    // has seen.
    size_t c = Begin("SIZE");
    PutI32(m.size.x);
    PutI32(m.size.y);
    PutI32(m.size.z);
    End(c);
    c = Begin("XYZI");
    Put32(static_cast<uint32_t>(m.voxels.size()));
    for (const VoxVoxel& v : m.voxels) out.insert(out.end(), {v.x, v.y, v.z, v.colorIndex});
    End(c);
  }
  void Palette(const VoxModel& m) {
    const size_t c = Begin("RGBA");
    for (uint32_t colour : m.palette) Put32(colour);
    End(c);
  }

  // Root transform 0 -> group 1 -> for model i: transform 2 + 2i -> shape 3 + 2i.
  void SceneGraph(const std::vector<const VoxModel*>& models) {
    const int n = static_cast<int>(models.size());
    Transform(0, 1, {});
    size_t c = Begin("nGRP");
    PutI32(1);
    PutDict({});
    PutI32(n);
    for (int i = 0; i < n; ++i) PutI32(2 + 2 * i);
    End(c);
    for (int i = 0; i < n; ++i) {
      // Models stand 40 cells apart along x, raised by half their height rounded down: a second
      // model 21 high gets "40 0 10".
      Transform(2 + 2 * i, 3 + 2 * i, {{"_t", fmt::format("{} 0 {}", 40 * i, models[size_t(i)]->size.z / 2)}});
      c = Begin("nSHP");
      PutI32(3 + 2 * i);
      PutDict({});
      PutI32(1);
      PutI32(i);
      PutDict({});
      End(c);
    }
    c = Begin("LAYR");
    PutI32(0);
    PutDict({{"_name", "animals"}});
    PutI32(-1);
    End(c);
    // The set holds each colour index once across all models, so a shared colour gets a single
    // MATL chunk, in ascending order.
    std::set<int> used;
    for (const VoxModel* m : models)
      for (const VoxVoxel& v : m->voxels) used.insert(v.colorIndex);
    for (int index : used) {
      c = Begin("MATL");
      PutI32(index);
      PutDict({{"_type", "_diffuse"}, {"_weight", "1"}, {"_rough", "0.1"}});
      End(c);
    }
    c = Begin("rOBJ");
    PutDict({{"_type", "_bloom"}, {"_mix", "0.5"}});
    End(c);
  }

  void Nodes(const std::vector<VoxWriteNode>& nodes, const std::vector<VoxWriteLayer>& layers) {
    for (const VoxWriteNode& n : nodes) {
      Dict attributes;
      if (n.hidden) attributes.push_back({"_hidden", "1"});
      // Every case must replace this through Begin; End(0) would write a length over the first
      // four bytes of the file.
      size_t c = 0;
      switch (n.kind) {
        case VoxWriteNode::Kind::Transform: {
          Dict frame;
          if (n.rotation >= 0) frame.push_back({"_r", std::to_string(n.rotation)});
          if (n.translation != engine::Vector3Int(0))
            frame.push_back({"_t", fmt::format("{} {} {}", n.translation.x, n.translation.y, n.translation.z)});
          c = Begin("nTRN");
          PutI32(n.id);
          PutDict(attributes);
          PutI32(n.child);
          PutI32(-1);
          PutI32(n.layer);
          PutI32(1);
          PutDict(frame);
          break;
        }
        case VoxWriteNode::Kind::Group:
          c = Begin("nGRP");
          PutI32(n.id);
          PutDict(attributes);
          PutI32(static_cast<int32_t>(n.children.size()));
          for (int child : n.children) PutI32(child);
          break;
        case VoxWriteNode::Kind::Shape:
          c = Begin("nSHP");
          PutI32(n.id);
          PutDict(attributes);
          PutI32(static_cast<int32_t>(n.models.size()));
          for (size_t i = 0; i < n.models.size(); ++i) {
            PutI32(n.models[i]);
            // Only an animation numbers its frames: models {4, 7} are written as 4 with "_f" 0 and
            // 7 with "_f" 1.
            PutDict(n.models.size() > 1 ? Dict{{"_f", std::to_string(i)}} : Dict{});
          }
          break;
      }
      End(c);
    }
    for (const VoxWriteLayer& l : layers) {
      const size_t c = Begin("LAYR");
      PutI32(l.id);
      Dict attributes{{"_name", l.name}};
      if (l.hidden) attributes.push_back({"_hidden", "1"});
      PutDict(attributes);
      PutI32(-1);
      End(c);
    }
  }

 private:
  void Transform(int node, int child, const Dict& frame) {
    const size_t c = Begin("nTRN");
    PutI32(node);
    PutDict({{"_name", fmt::format("node {}", node)}});
    PutI32(child);
    PutI32(-1);                  // reserved
    PutI32(node == 0 ? -1 : 0);  // layer
    PutI32(1);                   // frames
    PutDict(frame);
    End(c);
  }
};

}  // namespace

std::vector<uint8_t> WriteVox(const VoxModel& model, const VoxWriteOptions& options) {
  ChunkWriter w;
  w.PutId("VOX ");
  w.PutI32(options.version);
  w.PutId("MAIN");
  w.Put32(0);
  // This is 16: signature, version, MAIN's id and its content length take 4 bytes each.
  const size_t childrenAt = w.out.size();
  w.Put32(0);

  // A model's position in this list is the number SceneGraph's shape nodes refer to, so the models
  // must be written in the same order.
  std::vector<const VoxModel*> models{&model};
  for (const VoxModel& m : options.moreModels) models.push_back(&m);
  if (options.paletteFirst && model.hasPalette) w.Palette(model);
  if (options.pack) {
    const size_t c = w.Begin("PACK");
    w.Put32(static_cast<uint32_t>(models.size()));
    w.End(c);
  }
  for (const VoxModel* m : models) w.Model(*m);
  // The caller's own nodes win over `sceneGraph`, and `layers` are written only together with such
  // nodes.
  if (!options.nodes.empty())
    w.Nodes(options.nodes, options.layers);
  else if (options.sceneGraph)
    w.SceneGraph(models);
  if (!options.paletteFirst && model.hasPalette) w.Palette(model);

  // MAIN's children start right after this 4-byte field, so only the field itself is taken off.
  const uint32_t children = static_cast<uint32_t>(w.out.size() - childrenAt - 4);
  for (int i = 0; i < 4; ++i) w.out[childrenAt + size_t(i)] = static_cast<uint8_t>(children >> (8 * i));
  // `out` is a member, not a local, so a plain return would copy the whole buffer.
  return std::move(w.out);
}

std::string WriteVoxFile(const std::filesystem::path& path, const VoxModel& model, const VoxWriteOptions& options) {
  // Built before the file is opened, since opening it empties a file already there.
  const std::vector<uint8_t> bytes = WriteVox(model, options);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot be created";
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return "cannot be written";
  return {};
}

}  // namespace kestrabo
