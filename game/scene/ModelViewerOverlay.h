#pragma once
#include <string>

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {

// The viewer's interface: a top bar (coins, stars, settings), the model's
// name and size, a frame counter, a progress bar, a timer ring and a row of
// round icon buttons, over a full-screen swipe area that turns the model.
class ModelViewerOverlay {
 public:
  struct Info {
    std::string modelName;
    int voxelCount = 0;
  };
  static void Build(engine::Scene& scene, const Info& info, engine::Transform& turned, float startYaw);
};

}  // namespace kestrabo
