#pragma once
// Files in the shapes players really make, written by our own writer: for
// the tests of the scene reader and of the player's own models, the
// end-to-end fixtures and the fuzzer's seeds.
#include <cstdint>
#include <string>
#include <vector>

#include "game/voxels/VoxWriter.h"
#include "tests/game/voxels/ModelShapes.h"

namespace kestrabo::test {

inline VoxWriteNode TransformNode(int id, int child, engine::Vector3Int translation = engine::Vector3Int(0),
                                  int rotation = -1, int layer = 0) {
  VoxWriteNode n;
  n.kind = VoxWriteNode::Kind::Transform;
  n.id = id;
  n.child = child;
  n.translation = translation;
  n.rotation = rotation;
  n.layer = layer;
  return n;
}

inline VoxWriteNode GroupNode(int id, std::vector<int> children) {
  VoxWriteNode n;
  n.kind = VoxWriteNode::Kind::Group;
  n.id = id;
  n.children = std::move(children);
  return n;
}

inline VoxWriteNode ShapeNode(int id, std::vector<int> models) {
  VoxWriteNode n;
  n.kind = VoxWriteNode::Kind::Shape;
  n.id = id;
  n.models = std::move(models);
  return n;
}

// The editor's own layout for models shown side by side: root transform
// 0 -> group 1 -> for each placement i a transform 2 + 2i (at its
// translation, rotation and layer) -> shape 3 + 2i showing model i.
struct Placement {
  engine::Vector3Int translation{0};
  int rotation = -1;
  int layer = 0;
};
inline std::vector<VoxWriteNode> SideBySide(const std::vector<Placement>& placements) {
  std::vector<VoxWriteNode> nodes{TransformNode(0, 1, engine::Vector3Int(0), -1, -1)};
  std::vector<int> children;
  for (size_t i = 0; i < placements.size(); ++i) children.push_back(2 + 2 * int(i));
  nodes.push_back(GroupNode(1, children));
  for (size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    nodes.push_back(TransformNode(2 + 2 * int(i), 3 + 2 * int(i), p.translation, p.rotation, p.layer));
    nodes.push_back(ShapeNode(3 + 2 * int(i), {int(i)}));
  }
  return nodes;
}

// A character: a body and a head, with two eyes that touch the head only
// by an edge and a speck floating above; 696 voxels and 3 loose ones.
inline VoxModel Character() {
  VoxModel m = Block(8, 6, 10, 12);
  m.size = {8, 7, 20};
  for (VoxVoxel& v : m.voxels) v.y = uint8_t(v.y + 1);
  for (const VoxVoxel& v : Block(6, 6, 6, 34).voxels)
    m.voxels.push_back({uint8_t(v.x + 1), uint8_t(v.y + 1), uint8_t(v.z + 10), v.colorIndex});
  // In front of the head's top edge: sharing an edge with it, not a face.
  m.voxels.push_back({2, 0, 16, 255});
  m.voxels.push_back({5, 0, 16, 255});
  m.voxels.push_back({7, 0, 19, 3});  // the speck
  return m;
}

// A block built 16 layers above the bottom of its box.
inline VoxModel HighUp() {
  return Block(6, 6, 6, 40, 16);
}

// Two blocks of 64 and 27 voxels apart: the smaller is far too large to drop.
inline VoxModel TwoLargeParts() {
  VoxModel m = Block(4, 4, 4, 9);
  m.size = {12, 4, 4};
  for (const VoxVoxel& v : Block(3, 3, 3, 9).voxels) m.voxels.push_back({uint8_t(v.x + 8), v.y, v.z, v.colorIndex});
  return m;
}

// Three shapes under transforms: a 10 x 4 x 6 body at (0, 0, 3), a 4 x 4 x 4
// head on it at (-4, 0, 8), a 6 x 1 x 1 tail turned upright (rotation 22:
// its x becomes z) beside it at (5, 0, 4) with its tip coloured 200, and a
// block far off on layer 1, which is hidden. In the editor the three make
// one model over x -6..5, y -2..1, z 0..9: 240 + 64 + 6 voxels.
inline std::vector<uint8_t> ThreeShapeScene() {
  VoxModel tail = Block(6, 1, 1, 50);
  tail.voxels.back().colorIndex = 200;
  VoxWriteOptions o;
  o.version = 200;
  o.moreModels = {Block(4, 4, 4, 60), tail, Block(3, 3, 3, 70)};
  o.nodes = SideBySide({{{0, 0, 3}}, {{-4, 0, 8}}, {{5, 0, 4}, 22}, {{40, 0, 0}, -1, 1}});
  o.layers = {{0, "animal", false}, {1, "scrap", true}};
  return WriteVox(Block(10, 4, 6, 80), o);
}

// One shape holding eight models, the frames of an animation, listed from
// the fourth: model i is a 4 x 4 block i + 2 tall, so the shape shows 4 x 4 x 5.
inline std::vector<uint8_t> AnimationScene() {
  VoxWriteOptions o;
  o.version = 200;
  for (int i = 1; i < 8; ++i) o.moreModels.push_back(Block(4, 4, i + 2, uint8_t(10 + i)));
  o.nodes = {TransformNode(0, 1, engine::Vector3Int(0), -1, -1), ShapeNode(1, {3, 0, 1, 2, 4, 5, 6, 7})};
  return WriteVox(Block(4, 4, 2, 10), o);
}

}  // namespace kestrabo::test
