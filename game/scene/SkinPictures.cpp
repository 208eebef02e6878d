/*
 * Turns voxel models into flat side-view pictures and rebuilds them as interface rectangles.
 * Render looks up the nine skins and passes each model it finds to Draw, which projects it onto a
 * grid and packs the rows into coloured runs. Place works from the stored runs alone and creates
 * one image for each.
 */
#include "game/scene/SkinPictures.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/AnimalType.h"
#include "game/panels/UiBuild.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/VoxModel.h"

namespace kestrabo {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

SkinPictures::Picture SkinPictures::Draw(const VoxModel& model) {
  // Seen from the side, along file y: a cell (file x, file z) shows the
  // nearest voxel, the one of smallest y; the farther it lies, the darker.
  Picture p;
  p.width = model.size.x;
  p.height = model.size.z;
  if (p.width <= 0 || p.height <= 0) return p;
  std::vector<int> nearest(size_t(p.width) * p.height, -1);
  std::vector<uint8_t> colour(nearest.size(), 0);
  for (const VoxVoxel& v : model.voxels) {
    if (v.x >= p.width || v.z >= p.height) continue;
    const size_t i = size_t(v.z) * p.width + v.x;
    // With a depth of 10, y = 0 gives 9 and y = 9 gives 0, so both beat the -1 of an empty cell. A
    // y past the depth gives -1 or less and is ignored; on a tie the first voxel stays.
    const int closeness = model.size.y - 1 - v.y;
    if (closeness > nearest[i]) nearest[i] = closeness, colour[i] = v.colorIndex;
  }
  const float depth = std::max(1, model.size.y);
  auto shade = [&](size_t i) {
    const uint32_t rgba = model.ColorOf(colour[i]);
    // At depth 10 the nearest layer gets 0.65 + 0.35 = 1.0, the farthest 0.65 + 0.035 = 0.685.
    const float light = 0.65f + 0.35f * float(nearest[i] + 1) / depth;
    return engine::Color{RedOf(rgba) / 255.0f * light, GreenOf(rgba) / 255.0f * light, BlueOf(rgba) / 255.0f * light,
                         1.0f};
  };
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width;) {
      const size_t i = size_t(y) * p.width + x;
      if (nearest[i] < 0) {
        ++x;
        continue;
      }
      const engine::Color c = shade(i);
      int end = x + 1;
      // Shaded colours are compared, so one palette entry at two depths splits the run.
      while (end < p.width) {
        const size_t j = size_t(y) * p.width + end;
        if (nearest[j] < 0 || !(shade(j) == c)) break;
        ++end;
      }
      p.runs.push_back({x, end, y, c});
      x = end;
    }
  }
  return p;
}

SkinPictures SkinPictures::Render(const ModelDatabase* looks) {
  SkinPictures out;
  for (int i = 0; i < 9; ++i) {
    const char* name = AnimalName(static_cast<AnimalType>(i));
    const SmallVoxelModel* skin = looks ? looks->FindSkin(name) : nullptr;
    if (!skin && looks) skin = looks->FindSkin(Lower(name));
    // A missing skin still adds an empty picture, which keeps each index equal to its animal
    // number.
    out.pictures.push_back(skin ? Draw(skin->model) : Picture{});
  }
  return out;
}

engine::Image& SkinPictures::Place(engine::Scene& scene, engine::RectTransform& place, int index) const {
  engine::RectTransform& root = detail::UiFill(scene, "SkinPicture", &place.transform());
  engine::Image& image = detail::UiImage(root, engine::Color::Clear());
  if (index < 0 || static_cast<size_t>(index) >= pictures.size()) return image;
  const Picture& p = pictures[index];
  // A 10 by 6 picture has side 10, ox 0 and oy 2, so row 0 spans 0.2 to 0.3 of the height.
  const float side = float(std::max(p.width, p.height));
  if (side <= 0.0f) return image;
  // Centred in a square of the longer side, then fitted to the place.
  const float ox = (side - p.width) * 0.5f, oy = (side - p.height) * 0.5f;
  for (const Run& r : p.runs) {
    // The last argument makes each cell half a unit larger than its anchors span, so neighbours
    // overlap slightly instead of just touching.
    engine::RectTransform& cell =
        detail::UiRect(scene, "Cell", &root.transform(), {(ox + r.x0) / side, (oy + r.y) / side},
                       {(ox + r.x1) / side, (oy + r.y + 1) / side}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0.5f});
    detail::UiImage(cell, r.color);
  }
  return image;
}

}  // namespace kestrabo
