#pragma once
#include <vector>

#include "engine/math/Color.h"

namespace engine {
class Image;
class RectTransform;
class Scene;
}  // namespace engine

namespace kestrabo {

struct ModelDatabase;
struct VoxModel;

// The skin buttons' pictures, drawn at start-up from the skin models
// themselves: each model seen from its side in parallel projection, the
// nearest voxel of every cell shaded by its depth, and stored as runs of
// equal colour that the interface draws as plain rectangles.
class SkinPictures {
 public:
  struct Run {
    int x0 = 0, x1 = 0, y = 0;  // cells [x0, x1) of row y, row 0 at the bottom
    engine::Color color;
  };
  struct Picture {
    int width = 0, height = 0;
    std::vector<Run> runs;
  };

  // One picture per skin number, in the order of the animals (empty where
  // the model is missing).
  static SkinPictures Render(const ModelDatabase* looks);
  static Picture Draw(const VoxModel& model);

  // Puts skin `index`'s picture into `place`, centred and kept in
  // proportion; returns the picture's root image (clear itself).
  engine::Image& Place(engine::Scene& scene, engine::RectTransform& place, int index) const;

  std::vector<Picture> pictures;
};

}  // namespace kestrabo
