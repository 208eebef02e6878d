/*
 * Turns the bytes of a .vox file into a VoxModel, or into one message saying why it cannot. The
 * file entry point loads the bytes and hands them to the in-memory one, which runs a single-use
 * parser over them. The parser checks the file header, takes the bounds of the outer chunk and
 * walks its children in file order, passing each to a visitor that fills the shared model. Lengths
 * are checked against the enclosing range before the bytes they cover are read, and the first
 * failure ends the run.
 */
#include "game/voxels/VoxReader.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "game/voxels/VoxPalette.h"

namespace kestrabo {

namespace {

constexpr int kMinVersion = 150;
// Four id bytes, then the content length and the children length, four bytes each.
constexpr size_t kChunkHeader = 12;

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: 96 00
// 00 00 (hex) gives 150.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// Copies the bits unchanged, so a stored value of 0x80000000 or more comes out negative, which the
// callers test for.
int32_t I32(const uint8_t* p) {
  uint32_t u = U32(p);
  int32_t v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// The id ends up in error messages, so unprintable bytes become '?'; no id the parser looks for
// contains one.
std::string ChunkName(const uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(p[i]);
    s += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  return s;
}

// Both pointers look into the caller's bytes and own nothing, so a chunk is valid only as long as
// that buffer.
struct Chunk {
  std::string id;
  const uint8_t* content = nullptr;
  uint64_t contentSize = 0;
  const uint8_t* children = nullptr;
  uint64_t childrenSize = 0;
  uint64_t offset = 0;  // of the chunk header in the file
};

// Serves one Run: the flags, the chunk count and the model build up as chunks are visited and are
// never reset, and Run moves the model out. The bytes and the limits are borrowed and must outlive
// it.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, const VoxReadLimits& limits) : bytes_(bytes), limits_(limits) {}

  VoxReadResult Run() {
    if (bytes_.size() < 8) return Fail("file is truncated: shorter than the 8-byte header");
    if (std::memcmp(bytes_.data(), "VOX ", 4) != 0) return Fail("not a .vox file (no 'VOX ' signature)");
    int32_t version = I32(bytes_.data() + 4);
    if (version < kMinVersion) return Fail(fmt::format("version {} is older than {}", version, kMinVersion));

    Chunk main;
    if (!ReadChunk(8, bytes_.size(), main)) return Fail(error_);
    if (main.id != "MAIN") return Fail(fmt::format("first chunk is '{}', expected 'MAIN'", main.id));

    // The outer chunk's own content is skipped. ReadChunk has already held both lengths to the
    // file size, so end cannot pass the last byte.
    uint64_t pos = main.offset + kChunkHeader + main.contentSize;
    const uint64_t end = pos + main.childrenSize;
    while (pos < end) {
      Chunk c;
      if (!ReadChunk(pos, end, c)) return Fail(error_);
      if (!Visit(c)) return Fail(error_);
      // Steps over nested children unread. Each step is at least the 12 header bytes, so the walk
      // always ends.
      pos = c.offset + kChunkHeader + c.contentSize + c.childrenSize;
    }

    if (!haveSize_) return Fail("holds no model (no SIZE chunk)");
    if (!haveVoxels_) return Fail("holds no model (no XYZI chunk)");
    if (model_.voxels.empty()) return Fail("holds no voxel");
    // Decided only after the walk, because a palette chunk may come after the voxels.
    if (!model_.hasPalette) model_.palette = DefaultVoxPalette();
    VoxReadResult r;
    r.model = std::move(model_);
    return r;
  }

 private:
  VoxReadResult Fail(std::string message) {
    VoxReadResult r;
    r.error = std::move(message);
    return r;
  }

  // Returns false so that a failing step can store its message and leave in one statement; Run
  // turns the message into the result.
  bool Error(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Reads the chunk header at `pos`; the whole chunk must lie before `end`.
  bool ReadChunk(uint64_t pos, uint64_t end, Chunk& c) {
    if (++chunks_ > limits_.maxChunks) return Error(fmt::format("has more than {} chunks", limits_.maxChunks));
    // The subtraction is unsigned and relies on pos <= end, which the 8-byte check and the loop
    // condition in Run ensure.
    if (end - pos < kChunkHeader)
      return Error(fmt::format("file is truncated: chunk header at byte {} needs {} bytes, {} remain", pos,
                               kChunkHeader, end - pos));
    const uint8_t* p = bytes_.data() + pos;
    c.id = ChunkName(p);
    c.offset = pos;
    int32_t content = I32(p + 4);
    int32_t children = I32(p + 8);
    if (content < 0 || children < 0)
      return Error(
          fmt::format("chunk '{}' at byte {} declares a negative length ({}, {})", c.id, pos, content, children));
    c.contentSize = static_cast<uint64_t>(content);
    c.childrenSize = static_cast<uint64_t>(children);
    const uint64_t remain = end - pos - kChunkHeader;
    // The second test runs only when the content fits, so its subtraction cannot wrap. With 100
    // bytes remaining, content 60 and children 50 fail, since 50 > 40.
    if (c.contentSize > remain || c.childrenSize > remain - c.contentSize)
      return Error(fmt::format("chunk '{}' at byte {} declares {} bytes, past the end ({} remain)", c.id, pos,
                               c.contentSize + c.childrenSize, remain));
    c.content = p + kChunkHeader;
    c.children = c.content + c.contentSize;
    return true;
  }

  bool Visit(const Chunk& c) {
    if (c.id == "SIZE") return VisitSize(c);
    if (c.id == "XYZI") return VisitVoxels(c);
    if (c.id == "RGBA") return VisitPalette(c);
    // Scene graph, materials, layers, cameras, notes...: nothing a model
    // needs; skipped whole by their declared lengths.
    return true;
  }

  bool VisitSize(const Chunk& c) {
    // Later sizes are only counted, not validated; the first one stays in force for the voxel
    // checks.
    if (haveSize_) {  // a later model of the file
      ++model_.modelsInFile;
      return true;
    }
    if (c.contentSize < 12) return Error(fmt::format("SIZE chunk is {} bytes, expected 12", c.contentSize));
    int32_t x = I32(c.content), y = I32(c.content + 4), z = I32(c.content + 8);
    const int m = limits_.maxDimension;
    if (x < 1 || y < 1 || z < 1 || x > m || y > m || z > m)
      return Error(fmt::format("model size {} x {} x {} is outside 1..{} per axis", x, y, z, m));
    model_.size = {x, y, z};
    haveSize_ = true;
    return true;
  }

  bool VisitVoxels(const Chunk& c) {
    if (haveVoxels_) return true;  // a later model of the file
    if (!haveSize_) return Error("XYZI chunk comes before any SIZE chunk");
    if (c.contentSize < 4) return Error(fmt::format("XYZI chunk is {} bytes, too short for its count", c.contentSize));
    int32_t count = I32(c.content);
    if (count < 0) return Error(fmt::format("XYZI chunk declares a negative voxel count ({})", count));
    // What follows the 4-byte count is 4 bytes per voxel: a content of 20 bytes has room for 4.
    // Checking the count against this before the resize keeps a false count from forcing a huge
    // allocation.
    const uint64_t room = (c.contentSize - 4) / 4;
    if (static_cast<uint64_t>(count) > room)
      return Error(fmt::format("XYZI chunk declares {} voxels but holds bytes for {}", count, room));
    // Widened to 64 bits before multiplying. This bounds the count alone: a cell listed twice can
    // still pass here, and FitUserModel refuses it.
    const int64_t cells = int64_t(model_.size.x) * model_.size.y * model_.size.z;
    if (count > cells)
      return Error(fmt::format("XYZI chunk declares {} voxels, more than the {} cells of its size", count, cells));
    model_.voxels.resize(static_cast<size_t>(count));
    const uint8_t* p = c.content + 4;
    for (int32_t i = 0; i < count; ++i, p += 4) {
      VoxVoxel v{p[0], p[1], p[2], p[3]};
      if (v.x >= model_.size.x || v.y >= model_.size.y || v.z >= model_.size.z)
        return Error(fmt::format("voxel {} at ({}, {}, {}) lies outside the model size {} x {} x {}", i, v.x, v.y, v.z,
                                 model_.size.x, model_.size.y, model_.size.z));
      // Stored voxels therefore have an index of 1 to 255, which maps to palette entry index - 1.
      if (v.colorIndex == 0)
        return Error(fmt::format("voxel {} at ({}, {}, {}) has colour index 0 (no colour)", i, v.x, v.y, v.z));
      model_.voxels[static_cast<size_t>(i)] = v;
    }
    haveVoxels_ = true;
    return true;
  }

  bool VisitPalette(const Chunk& c) {
    // The first palette wins; later ones are ignored.
    if (model_.hasPalette) return true;
    if (c.contentSize < 256 * 4)
      return Error(fmt::format("RGBA chunk is {} bytes, expected {}", c.contentSize, 256 * 4));
    for (size_t i = 0; i < 256; ++i) model_.palette[i] = U32(c.content + 4 * i);
    model_.hasPalette = true;
    return true;
  }

  std::span<const uint8_t> bytes_;
  const VoxReadLimits& limits_;
  VoxModel model_;
  std::string error_;
  int64_t chunks_ = 0;
  bool haveSize_ = false;
  bool haveVoxels_ = false;
};

}  // namespace

VoxReadResult ReadVox(std::span<const uint8_t> bytes, const VoxReadLimits& limits) {
  if (static_cast<int64_t>(bytes.size()) > limits.maxFileBytes) {
    VoxReadResult r;
    r.error = fmt::format("file is {} bytes, more than the {} a model may take", bytes.size(), limits.maxFileBytes);
    return r;
  }
  return Parser(bytes, limits).Run();
}

VoxReadResult ReadVoxFile(const std::filesystem::path& path, const VoxReadLimits& limits) {
  VoxReadResult r;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    r.error = ec ? fmt::format("cannot be opened: {}", ec.message()) : "cannot be opened: no such file";
    return r;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    r.error = fmt::format("cannot be read: {}", ec.message());
    return r;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<int64_t>(size) > limits.maxFileBytes) {
    r.error = fmt::format("file is {} bytes, more than the {} a model may take", size, limits.maxFileBytes);
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read and is left for the parser to report as truncated. A file that
  // has become shorter since its size was taken fails the read.
  if (!in || (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))) {
    r.error = "cannot be read";
    return r;
  }
  return ReadVox(bytes, limits);
}

}  // namespace kestrabo
