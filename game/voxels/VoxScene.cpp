/*
 * Packs a model's voxels into scene cells and brings cells into ascending order with one for each
 * place.
 */
#include "game/voxels/VoxScene.h"

#include <algorithm>

namespace kestrabo {

void VoxScene::MergeCells() {
  // KeyOf leaves the colour out, so cells of one place compare equal and the stable sort keeps
  // their given order.
  const auto byPlace = [](uint64_t a, uint64_t b) { return KeyOf(a) < KeyOf(b); };
  // Editors mostly write a model layer by layer: already in order.
  if (!std::is_sorted(cells.begin(), cells.end(), byPlace)) std::stable_sort(cells.begin(), cells.end(), byPlace);
  // Keys 5, 5, 7 with colours 1, 2, 3 become 5 with colour 2 and 7 with colour 3.
  size_t out = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (out > 0 && KeyOf(cells[out - 1]) == KeyOf(cells[i]))
      cells[out - 1] = cells[i];
    else
      cells[out++] = cells[i];
  }
  cells.resize(out);
}

VoxScene VoxScene::Of(const VoxModel& model) {
  VoxScene s;
  s.size = model.size;
  s.palette = model.palette;
  s.hasPalette = model.hasPalette;
  s.modelsInFile = model.modelsInFile;
  s.cells.reserve(model.voxels.size());
  for (const VoxVoxel& v : model.voxels) s.cells.push_back(Pack(v.x, v.y, v.z, v.colorIndex));
  s.MergeCells();
  return s;
}

}  // namespace kestrabo
