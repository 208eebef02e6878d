// Writes a models folder the way players fill it, for the end-to-end test
// of the player's own models:
//   toadstool.vox  own palette, two models side by side in a scene graph
//   wide.vox       90 wide, larger than the grid, no palette chunk
//   character.vox  eyes touching the head only by an edge, a floating speck
//   highup.vox     built 16 layers above the bottom of its box
//   scene.vox      three shapes under transforms, one turned, a hidden layer
//   animation.vox  one shape holding the 8 models of an animation
//   tower.vox      4 x 4 x 200: would have to shrink too far
//   twins.vox      two blocks apart, each far too large to drop
//   broken.vox     cut off in the middle of its voxels
//   notes.txt      not a model at all
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/voxels/VoxWriter.h"
#include "tests/game/voxels/ModelShapes.h"
#include "tests/game/voxels/SceneShapes.h"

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
  auto bytes = [&](const char* name, const std::vector<uint8_t>& b) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    if (!out) fail = 1;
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
  write("character.vox", test::Character());
  write("highup.vox", test::HighUp());
  bytes("scene.vox", test::ThreeShapeScene());
  bytes("animation.vox", test::AnimationScene());
  write("tower.vox", test::Block(4, 4, 200, 7));
  write("twins.vox", test::TwoLargeParts());
  const std::vector<uint8_t> whole = WriteVox(test::Block(5, 5, 5, 3));
  bytes("broken.vox", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)));
  std::ofstream(dir / "notes.txt") << "my models\n";
  return fail;
}
