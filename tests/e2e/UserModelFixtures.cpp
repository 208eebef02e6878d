// Writes a models folder the way a player fills it, for the end-to-end test
// of the player's own models:
//   toadstool.vox  own palette, two models, transform/group/shape chunks
//   wide.vox       90 wide, larger than the grid, no palette chunk
//   tower.vox      4 x 4 x 200: would have to shrink too far
//   floating.vox   three layers above its floor
//   twins.vox      two separate blocks
//   broken.vox     cut off in the middle of its voxels
//   notes.txt      not a model at all
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/voxels/VoxWriter.h"
#include "tests/game/voxels/ModelShapes.h"

using namespace kestrabo;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int fail = 0;
  auto write = [&](const char* name, const VoxModel& m, const VoxWriteOptions& o = {}) {
    if (!WriteVoxFile(dir / name, m, o).empty()) fail = 1;
  };
  VoxWriteOptions editor;
  editor.version = 200;
  editor.sceneGraph = true;
  editor.moreModels.push_back(test::Block(3, 3, 3, 20));
  write("toadstool.vox", test::Toadstool(), editor);
  VoxModel wide = test::Block(90, 24, 30, 79);
  for (VoxVoxel& v : wide.voxels)
    if (v.z >= 24) v.colorIndex = 145;
  write("wide.vox", wide);
  write("tower.vox", test::Block(4, 4, 200, 7));
  write("floating.vox", test::Block(6, 6, 6, 9, 3));
  VoxModel twins = test::Block(4, 4, 4, 9);
  twins.size.x = 12;
  for (const VoxVoxel& v : test::Block(4, 4, 4, 9).voxels)
    twins.voxels.push_back({uint8_t(v.x + 8), v.y, v.z, v.colorIndex});
  write("twins.vox", twins);
  const std::vector<uint8_t> whole = WriteVox(test::Block(5, 5, 5, 3));
  std::ofstream(dir / "broken.vox", std::ios::binary)
      .write(reinterpret_cast<const char*>(whole.data()), std::streamsize(whole.size() / 2));
  std::ofstream(dir / "notes.txt") << "my models\n";
  return fail;
}
