#pragma once
// Builds .vox files byte by byte, so tests can write exactly the malformed
// inputs a reader must refuse.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrabo::test {

class VoxBytes {
 public:
  VoxBytes& Raw(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  VoxBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  VoxBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  VoxBytes& Byte(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  VoxBytes& Header(uint32_t version = 150) { return Raw("VOX ").U32(version); }
  VoxBytes& Chunk(const std::string& id, uint32_t content, uint32_t children) {
    return Raw(id).U32(content).U32(children);
  }
  VoxBytes& Append(const VoxBytes& other) {
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    return *this;
  }
  size_t size() const { return bytes.size(); }

  std::vector<uint8_t> bytes;
};

// SIZE + XYZI for a model of `voxels` voxels along x, colour index 1.
inline VoxBytes SizeAndVoxels(int sx, int sy, int sz, int voxels) {
  VoxBytes b;
  b.Chunk("SIZE", 12, 0).I32(sx).I32(sy).I32(sz);
  b.Chunk("XYZI", 4 + 4 * uint32_t(voxels), 0).I32(voxels);
  for (int i = 0; i < voxels; ++i) b.Byte(uint8_t(i % sx)).Byte(0).Byte(0).Byte(1);
  return b;
}

// A whole file: header, MAIN holding `children`.
inline std::vector<uint8_t> VoxFile(const VoxBytes& children, uint32_t version = 150) {
  VoxBytes f;
  f.Header(version).Chunk("MAIN", 0, uint32_t(children.size())).Append(children);
  return f.bytes;
}

}  // namespace kestrabo::test
