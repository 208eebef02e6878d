/*
 * Tests the .vox reader from both sides: files from the project's own writer must come back
 * unchanged, and files assembled byte by byte must be refused with a message naming the fault. The
 * hand-built files state their chunk lengths separately from their content, which lets a case
 * declare a length that does not match. A refusal means no model and a non-empty error, with
 * nothing partly read handed back. Two further tests cut valid files at every length and bound the
 * time spent on a huge number of chunks.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game/voxels/VoxPalette.h"
#include "game/voxels/VoxReader.h"
#include "game/voxels/VoxWriter.h"
#include "tests/game/voxels/VoxBytes.h"

namespace kestrabo {
namespace {

using test::SizeAndVoxels;
using test::VoxBytes;
using test::VoxFile;

VoxModel SmallModel() {
  VoxModel m;
  m.size = {3, 2, 4};
  // Covers both extreme corners of the 3 x 2 x 4 box and both ends of the colour range, 1 and 255.
  // The list is not sorted by position, so a reader that reordered it would be noticed.
  m.voxels = {{0, 0, 0, 1}, {2, 1, 3, 7}, {1, 0, 2, 255}};
  m.hasPalette = true;
  // Red equals the index, so no two entries are alike and a palette shifted by one cannot pass.
  for (size_t i = 0; i < 256; ++i) m.palette[i] = PackRgba(uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255);
  return m;
}

TEST(VoxReader, ReadsBackWhatTheWriterWrote) {
  const VoxModel m = SmallModel();
  VoxReadResult r = ReadVox(WriteVox(m));
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.model->size, m.size);
  EXPECT_EQ(r.model->voxels, m.voxels);
  EXPECT_TRUE(r.model->hasPalette);
  EXPECT_EQ(r.model->palette, m.palette);
  // Colour index i is palette entry i - 1.
  EXPECT_EQ(r.model->ColorOf(7), m.palette[6]);
  EXPECT_EQ(r.model->ColorOf(255), m.palette[254]);
}

TEST(VoxReader, UsesTheDefaultPaletteWithoutAnRgbaChunk) {
  VoxModel m = SmallModel();
  // Makes the writer leave the palette out, so the one read back has to come from the reader's
  // default.
  m.hasPalette = false;
  VoxReadResult r = ReadVox(WriteVox(m));
  ASSERT_TRUE(r) << r.error;
  EXPECT_FALSE(r.model->hasPalette);
  EXPECT_EQ(r.model->palette, DefaultVoxPalette());
  // The default palette starts white, and its greys end near black.
  EXPECT_EQ(r.model->ColorOf(1), PackRgba(255, 255, 255));
  EXPECT_EQ(r.model->ColorOf(2), PackRgba(255, 255, 204));
  EXPECT_EQ(r.model->ColorOf(255), PackRgba(0x11, 0x11, 0x11));
}

TEST(VoxReader, TakesTheFirstModelAndSkipsOtherChunks) {
  VoxBytes children;
  children.Chunk("PACK", 4, 0).I32(2);
  children.Append(SizeAndVoxels(2, 1, 1, 2));
  // A scene-graph chunk with content and a child of its own.
  VoxBytes nested;
  nested.Chunk("nSHP", 8, 0).I32(0).I32(0);
  // To reach the next chunk the reader must pass both the 6 content bytes and the 20 bytes of the
  // child. Skipping only one of them would leave it in the middle of data, taking that for a chunk
  // header.
  children.Chunk("nTRN", 6, uint32_t(nested.size())).Raw("abcdef").Append(nested);
  children.Append(SizeAndVoxels(5, 5, 5, 4));
  children.Chunk("MATL", 0, 0);
  VoxReadResult r = ReadVox(VoxFile(children, 200));
  ASSERT_TRUE(r) << r.error;
  // The size and count differ from the second model's 5 x 5 x 5 and 4 voxels, so they show which
  // model was taken.
  EXPECT_EQ(r.model->size, engine::Vector3Int(2, 1, 1));
  EXPECT_EQ(r.model->voxels.size(), 2u);
}

// Every way a file can be broken, each refused with a message naming the fault.
struct BrokenFile {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* fault;  // part of the expected message
};

// Each case aims at one fault and keeps the rest plausible, so that the named check is the one
// that answers. Where a file has two faults, the expected text also fixes which check comes first.
std::vector<BrokenFile> BrokenFiles() {
  std::vector<BrokenFile> cases;
  cases.push_back({"empty", {}, "truncated"});
  cases.push_back({"not a vox", VoxBytes().Raw("PNG!").U32(150).bytes, "not a .vox file"});
  cases.push_back({"old version", VoxFile(SizeAndVoxels(1, 1, 1, 1), 149), "version 149"});
  {
    VoxBytes b;
    b.Header().Chunk("SIZE", 12, 0).I32(1).I32(1).I32(1);
    cases.push_back({"no MAIN", b.bytes, "expected 'MAIN'"});
  }
  {
    VoxBytes b;
    // Read as a signed 32-bit number this length is -1.
    b.Header().Chunk("MAIN", 0, 0xFFFFFFFFu);
    cases.push_back({"MAIN length 0xFFFFFFFF", b.bytes, "negative length"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 0xFFFFFFFFu, 0).I32(1).I32(1).I32(1);
    cases.push_back({"chunk length 0xFFFFFFFF", VoxFile(children), "negative length"});
  }
  {
    VoxBytes children;
    // A chunk header is 12 bytes, so a children length of -12 would cancel it exactly. A reader
    // that simply added the lengths would land on the same chunk again and never finish.
    children.Chunk("nTRN", 0, uint32_t(-12)).Append(SizeAndVoxels(1, 1, 1, 1));
    cases.push_back({"negative children length", VoxFile(children), "negative length"});
  }
  {
    VoxBytes children;
    // This length is positive, so a sign check lets it through. The content starts at byte 32, and
    // 32 + 0x7FFFFFF0 no longer fits a signed 32-bit number, so the length has to be compared with
    // the bytes left.
    children.Chunk("nTRN", 0x7FFFFFF0u, 0);
    cases.push_back({"length past the end", VoxFile(children), "past the end"});
  }
  {
    VoxBytes children = SizeAndVoxels(1, 1, 1, 1);
    VoxBytes f;
    f.Header().Chunk("MAIN", 0, uint32_t(children.size() + 40)).Append(children);
    cases.push_back({"MAIN longer than the file", f.bytes, "past the end"});
  }
  {
    VoxBytes children;
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. Each side must be checked by itself
    // before the sides are multiplied.
    children.Chunk("SIZE", 12, 0).I32(65536).I32(65536).I32(1);
    children.Chunk("XYZI", 8, 0).I32(1).Byte(0).Byte(0).Byte(0).Byte(1);
    cases.push_back({"size product overflows", VoxFile(children), "outside 1..256"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 12, 0).I32(-4).I32(2).I32(2);
    cases.push_back({"negative size", VoxFile(children), "outside 1..256"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 8, 0).I32(2).I32(2);
    cases.push_back({"short SIZE", VoxFile(children), "SIZE chunk is 8 bytes"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 12, 0).I32(4).I32(4).I32(4);
    // Twelve bytes are the count and two voxels of four bytes each. A count of 1000 also exceeds
    // the 64 cells, but the message about missing bytes is the one expected.
    children.Chunk("XYZI", 12, 0).I32(1000).Byte(0).Byte(0).Byte(0).Byte(1).Byte(1).Byte(0).Byte(0).Byte(1);
    cases.push_back({"more voxels than bytes", VoxFile(children), "declares 1000 voxels but holds bytes for 2"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 12, 0).I32(4).I32(4).I32(4);
    children.Chunk("XYZI", 8, 0).I32(-1).Byte(0).Byte(0).Byte(0).Byte(1);
    cases.push_back({"negative voxel count", VoxFile(children), "negative voxel count"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 12, 0).I32(1).I32(1).I32(1);
    // Here the bytes do match the count, so only the comparison with the 1 x 1 x 1 box can refuse
    // it.
    children.Chunk("XYZI", 12, 0).I32(2).Byte(0).Byte(0).Byte(0).Byte(1).Byte(0).Byte(0).Byte(0).Byte(2);
    cases.push_back({"more voxels than cells", VoxFile(children), "more than the 1 cells"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 12, 0).I32(2).I32(2).I32(2);
    // With a size of 2 the valid coordinates are 0 and 1, so y = 2 is the first one outside.
    children.Chunk("XYZI", 8, 0).I32(1).Byte(1).Byte(2).Byte(0).Byte(1);
    cases.push_back({"voxel outside its size", VoxFile(children), "lies outside the model size"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 12, 0).I32(2).I32(2).I32(2);
    // Colour index i means palette entry i - 1, so index 0 has no entry.
    children.Chunk("XYZI", 8, 0).I32(1).Byte(1).Byte(1).Byte(1).Byte(0);
    cases.push_back({"colour index 0", VoxFile(children), "colour index 0"});
  }
  cases.push_back({"no voxel", VoxFile(SizeAndVoxels(2, 2, 2, 0)), "holds no voxel"});
  {
    VoxBytes children;
    children.Chunk("XYZI", 8, 0).I32(1).Byte(0).Byte(0).Byte(0).Byte(1);
    cases.push_back({"voxels before size", VoxFile(children), "before any SIZE"});
  }
  {
    VoxBytes children;
    children.Chunk("SIZE", 12, 0).I32(2).I32(2).I32(2);
    cases.push_back({"size without voxels", VoxFile(children), "no XYZI"});
  }
  cases.push_back({"MAIN without models", VoxFile(VoxBytes()), "no SIZE"});
  {
    VoxBytes children = SizeAndVoxels(1, 1, 1, 1);
    // Sixteen bytes hold four colours, while a full palette of 256 needs 1024.
    children.Chunk("RGBA", 16, 0).U32(0).U32(0).U32(0).U32(0);
    cases.push_back({"short palette", VoxFile(children), "RGBA chunk is 16 bytes"});
  }
  {
    VoxBytes children;
    for (int i = 0; i < 40000; ++i) children.Chunk("NOTE", 0, 0);
    // A valid model follows the empty chunks, so the file is refused for their number alone and
    // not for lacking a model.
    children.Append(SizeAndVoxels(1, 1, 1, 1));
    cases.push_back({"tens of thousands of empty chunks", VoxFile(children), "more than 16384 chunks"});
  }
  return cases;
}

TEST(VoxReader, RefusesBrokenFilesNamingTheFault) {
  for (const BrokenFile& c : BrokenFiles()) {
    SCOPED_TRACE(c.name);
    VoxReadResult r = ReadVox(c.bytes);
    EXPECT_FALSE(r.model.has_value());
    EXPECT_NE(r.error.find(c.fault), std::string::npos) << "message: " << r.error;
  }
}

TEST(VoxReader, RefusesEveryTruncationOfAValidFile) {
  VoxBytes children;
  children.Chunk("nTRN", 4, 0).I32(7);
  const std::vector<uint8_t> valid = VoxFile(children.Append(test::VoxBytes().Append(SizeAndVoxels(3, 3, 3, 5))));
  VoxModel withPalette = SmallModel();
  const std::vector<uint8_t> withRgba = WriteVox(withPalette);
  for (const auto* file : {&valid, &withRgba}) {
    // The whole file must be readable first; otherwise every shorter copy would be refused for
    // some other reason.
    ASSERT_TRUE(ReadVox(*file));
    // Stops one byte short of the full size and starts at 0, so cuts fall inside headers, lengths,
    // voxels and palette as well as between chunks.
    for (size_t n = 0; n < file->size(); ++n) {
      VoxReadResult r = ReadVox(std::span<const uint8_t>(file->data(), n));
      EXPECT_FALSE(r.model.has_value()) << "a file cut to " << n << " of " << file->size() << " bytes was read";
      EXPECT_FALSE(r.error.empty());
    }
  }
}

TEST(VoxReader, RefusesAHugeChunkCountQuickly) {
  VoxBytes children;
  // At 12 bytes each these chunks make a file of about 2.4 MB, in which every single chunk is well
  // formed.
  for (int i = 0; i < 200000; ++i) children.Chunk("NOTE", 0, 0);
  const std::vector<uint8_t> file = VoxFile(children);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ReadVox(file));
  // The limit is generous so that slow machines pass; it is there to catch work that grows out of
  // proportion to the number of chunks.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(VoxReader, ReportsFilesThatCannotBeOpened) {
  VoxReadResult r = ReadVoxFile("/nonexistent/kestrabo/model.vox");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace kestrabo
