// Writes the seeds of the .vox fuzz target: small files in the layouts
// editors write, scene graphs above all (transforms with turns, groups,
// hidden nodes and layers, an animation), so the fuzzer starts from every
// kind of chunk the scene reader walks.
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
  auto put = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) fail = 1;
  };
  put("scene.vox", test::ThreeShapeScene());
  put("animation.vox", test::AnimationScene());
  put("character.vox", WriteVox(test::Character()));
  put("two-parts.vox", WriteVox(test::TwoLargeParts()));
  VoxWriteOptions editor;
  editor.version = 200;
  editor.pack = true;
  editor.paletteFirst = true;
  editor.sceneGraph = true;
  editor.moreModels = {test::Block(3, 3, 3, 20)};
  put("toadstool.vox", WriteVox(test::Toadstool(), editor));
  // Nested groups, a hidden node and a mirror image.
  VoxWriteOptions nested;
  nested.moreModels = {test::Block(2, 1, 3, 5)};
  nested.nodes = {test::TransformNode(0, 1, engine::Vector3Int(0), -1, -1),
                  test::GroupNode(1, {2, 6}),
                  test::TransformNode(2, 3, {4, -2, 1}, 17),
                  test::GroupNode(3, {4}),
                  test::TransformNode(4, 5, {1, 0, 0}, 20),
                  test::ShapeNode(5, {1}),
                  test::TransformNode(6, 7, {-3, 0, 0}),
                  test::ShapeNode(7, {0})};
  nested.nodes[6].hidden = true;
  put("nested.vox", WriteVox(test::Block(3, 3, 2, 9), nested));
  return fail;
}
