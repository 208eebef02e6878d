/*
 * Cuts a .vox file into the chunks that MAIN holds and decodes the ones a model is made of.
 * SplitVoxChunks checks signature, version and chunk lengths, then pairs each SIZE with its voxels
 * and picks the palette; the ReadVox functions later check and decode the content of a single
 * chunk. Chunk contents are views into the caller's bytes, which must outlive the list. Faults
 * come back as messages in an error string, not as exceptions.
 */
#include "game/voxels/detail/VoxChunks.h"

#include <fmt/format.h>

#include <cstring>

namespace kestrabo::detail {

namespace {

constexpr int kMinVersion = 150;
constexpr uint64_t kChunkHeader = 12;

// Unprintable bytes become '?', so the id is four characters long and can go into an error message
// as it is.
std::string ChunkName(const uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(p[i]);
    s += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  return s;
}

struct Header {
  VoxChunk chunk;
  uint64_t childrenSize = 0;
};

// Reads the chunk header at `pos`; the whole chunk must lie before `end`.
bool ReadHeader(std::span<const uint8_t> bytes, uint64_t pos, uint64_t end, Header& h, std::string& error) {
  // `pos` must not be beyond `end`, or this unsigned difference would wrap to a huge number.
  if (end - pos < kChunkHeader) {
    error = fmt::format("file is truncated: chunk header at byte {} needs {} bytes, {} remain", pos, kChunkHeader,
                        end - pos);
    return false;
  }
  const uint8_t* p = bytes.data() + pos;
  h.chunk.id = ChunkName(p);
  h.chunk.offset = pos;
  const int32_t content = LoadI32(p + 4);
  const int32_t children = LoadI32(p + 8);
  if (content < 0 || children < 0) {
    error =
        fmt::format("chunk '{}' at byte {} declares a negative length ({}, {})", h.chunk.id, pos, content, children);
    return false;
  }
  const uint64_t remain = end - pos - kChunkHeader;
  // Children are compared with what the content leaves over: with 20 bytes remaining and 16 of
  // content, 8 bytes of children fail against 4.
  if (uint64_t(content) > remain || uint64_t(children) > remain - uint64_t(content)) {
    error = fmt::format("chunk '{}' at byte {} declares {} bytes, past the end ({} remain)", h.chunk.id, pos,
                        uint64_t(content) + uint64_t(children), remain);
    return false;
  }
  h.chunk.content = std::span<const uint8_t>(p + kChunkHeader, size_t(content));
  h.childrenSize = uint64_t(children);
  return true;
}

}  // namespace

// Only words the message; the comparison with the limit is the caller's.
std::string TooLarge(uint64_t bytes, const VoxReadLimits& limits) {
  return fmt::format("file is {} bytes, more than the {} a model may take", bytes, limits.maxFileBytes);
}

// Put together byte by byte, so neither the host's byte order nor the alignment of `p` matters;
// four bytes must be readable.
uint32_t LoadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int32_t LoadI32(const uint8_t* p) {
  const uint32_t u = LoadU32(p);
  // Copying the bits keeps the sign: FF FF FF FF in hex comes out as -1.
  int32_t v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

VoxChunkList SplitVoxChunks(std::span<const uint8_t> bytes, const VoxReadLimits& limits) {
  VoxChunkList out;
  if (bytes.size() < 8) {
    out.error = "file is truncated: shorter than the 8-byte header";
    return out;
  }
  if (std::memcmp(bytes.data(), "VOX ", 4) != 0) {
    out.error = "not a .vox file (no 'VOX ' signature)";
    return out;
  }
  // Compared as a signed number, so a negative version is turned down as too old; newer versions
  // pass.
  if (const int32_t version = LoadI32(bytes.data() + 4); version < kMinVersion) {
    out.error = fmt::format("version {} is older than {}", version, kMinVersion);
    return out;
  }
  Header main;
  if (!ReadHeader(bytes, 8, bytes.size(), main, out.error)) return out;
  if (main.chunk.id != "MAIN") {
    out.error = fmt::format("first chunk is '{}', expected 'MAIN'", main.chunk.id);
    return out;
  }
  // MAIN counts towards the limit: with maxChunks 3 it may hold two chunks, and a third is an
  // error.
  int64_t count = 1;
  uint64_t pos = main.chunk.offset + kChunkHeader + main.chunk.content.size();
  // The walk ends with MAIN's children, so bytes after them are not looked at.
  const uint64_t end = pos + main.childrenSize;
  while (pos < end) {
    if (++count > limits.maxChunks) {
      out.error = fmt::format("has more than {} chunks", limits.maxChunks);
      return out;
    }
    Header h;
    if (!ReadHeader(bytes, pos, end, h, out.error)) return out;
    // Each step moves on by at least the 12 header bytes, so the loop ends even when chunks are
    // empty.
    pos = h.chunk.offset + kChunkHeader + h.chunk.content.size() + h.childrenSize;
    out.chunks.push_back(std::move(h.chunk));
  }
  // Pointers into the list only once it stops growing.
  for (const VoxChunk& c : out.chunks) {
    // The pointers made here aim into `chunks`: moving the list keeps them valid, but a copy would
    // still point into the original. A SIZE with no XYZI after it keeps null voxels, and a second
    // XYZI for the same SIZE is ignored.
    if (c.id == "SIZE") {
      out.models.push_back({&c, nullptr});
    } else if (c.id == "XYZI") {
      if (out.models.empty()) {
        out.error = "XYZI chunk comes before any SIZE chunk";
        return out;
      }
      if (!out.models.back().voxels) out.models.back().voxels = &c;
    } else if (c.id == "RGBA" && !out.palette) {
      out.palette = &c;
    }
  }
  return out;
}

bool ReadVoxSize(const VoxChunk& c, const VoxReadLimits& limits, engine::Vector3Int& size, std::string& error) {
  if (c.content.size() < 12) {
    error = fmt::format("SIZE chunk is {} bytes, expected 12", c.content.size());
    return false;
  }
  const uint8_t* p = c.content.data();
  const int32_t x = LoadI32(p), y = LoadI32(p + 4), z = LoadI32(p + 8);
  const int m = limits.maxDimension;
  // The lower bound matters too: a zero or negative axis would spoil the cell count in
  // ReadVoxVoxels.
  if (x < 1 || y < 1 || z < 1 || x > m || y > m || z > m) {
    error = fmt::format("model size {} x {} x {} is outside 1..{} per axis", x, y, z, m);
    return false;
  }
  size = {x, y, z};
  return true;
}

bool ReadVoxVoxels(const VoxChunk& c, const engine::Vector3Int& size, std::vector<VoxVoxel>& voxels,
                   std::string& error) {
  if (c.content.size() < 4) {
    error = fmt::format("XYZI chunk is {} bytes, too short for its count", c.content.size());
    return false;
  }
  const int32_t count = LoadI32(c.content.data());
  if (count < 0) {
    error = fmt::format("XYZI chunk declares a negative voxel count ({})", count);
    return false;
  }
  // Checked before the reserve below, so a corrupt count cannot ask for more memory than the
  // chunk's own size justifies. A 20-byte chunk has room for (20 - 4) / 4 = 4 voxels.
  const uint64_t room = (c.content.size() - 4) / 4;
  if (uint64_t(count) > room) {
    error = fmt::format("XYZI chunk declares {} voxels but holds bytes for {}", count, room);
    return false;
  }
  // Widening the first factor makes the whole product 64-bit.
  const int64_t cells = int64_t(size.x) * size.y * size.z;
  if (count > cells) {
    error = fmt::format("XYZI chunk declares {} voxels, more than the {} cells of its size", count, cells);
    return false;
  }
  // From here on a failure leaves the voxels read so far in the list, so use it only when the
  // result is true. Two voxels in the same cell are both kept.
  voxels.clear();
  voxels.reserve(size_t(count));
  const uint8_t* p = c.content.data() + 4;
  for (int32_t i = 0; i < count; ++i, p += 4) {
    const VoxVoxel v{p[0], p[1], p[2], p[3]};
    if (v.x >= size.x || v.y >= size.y || v.z >= size.z) {
      error = fmt::format("voxel {} at ({}, {}, {}) lies outside the model size {} x {} x {}", i, v.x, v.y, v.z, size.x,
                          size.y, size.z);
      return false;
    }
    if (v.colorIndex == 0) {
      error = fmt::format("voxel {} at ({}, {}, {}) has colour index 0 (no colour)", i, v.x, v.y, v.z);
      return false;
    }
    voxels.push_back(v);
  }
  return true;
}

bool ReadVoxPalette(const VoxChunk& c, std::array<uint32_t, 256>& palette, std::string& error) {
  if (c.content.size() < 256 * 4) {
    error = fmt::format("RGBA chunk is {} bytes, expected {}", c.content.size(), 256 * 4);
    return false;
  }
  // Entry i of the file lands in palette[i], with no shift between the two; its first byte becomes
  // the low 8 bits.
  for (size_t i = 0; i < 256; ++i) palette[i] = LoadU32(c.content.data() + 4 * i);
  return true;
}

}  // namespace kestrabo::detail
