#include "game/voxels/VoxWriter.h"

#include <fstream>

namespace kestrabo {

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}
void PutChunkHeader(std::vector<uint8_t>& out, const char* id, size_t content, size_t children) {
  PutId(out, id);
  Put32(out, static_cast<uint32_t>(content));
  Put32(out, static_cast<uint32_t>(children));
}
}  // namespace

std::vector<uint8_t> WriteVox(const VoxModel& model) {
  const size_t sizeChunk = 12 + 12;
  const size_t voxelChunk = 12 + 4 + 4 * model.voxels.size();
  const size_t paletteChunk = model.hasPalette ? 12 + 1024 : 0;
  std::vector<uint8_t> out;
  out.reserve(8 + 12 + sizeChunk + voxelChunk + paletteChunk);
  PutId(out, "VOX ");
  Put32(out, 150);
  PutChunkHeader(out, "MAIN", 0, sizeChunk + voxelChunk + paletteChunk);
  PutChunkHeader(out, "SIZE", 12, 0);
  Put32(out, static_cast<uint32_t>(model.size.x));
  Put32(out, static_cast<uint32_t>(model.size.y));
  Put32(out, static_cast<uint32_t>(model.size.z));
  PutChunkHeader(out, "XYZI", 4 + 4 * model.voxels.size(), 0);
  Put32(out, static_cast<uint32_t>(model.voxels.size()));
  for (const VoxVoxel& v : model.voxels) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
    out.push_back(v.colorIndex);
  }
  if (model.hasPalette) {
    PutChunkHeader(out, "RGBA", 1024, 0);
    for (uint32_t c : model.palette) Put32(out, c);
  }
  return out;
}

std::string WriteVoxFile(const std::filesystem::path& path, const VoxModel& model) {
  const std::vector<uint8_t> bytes = WriteVox(model);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot be created";
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return "cannot be written";
  return {};
}

}  // namespace kestrabo
