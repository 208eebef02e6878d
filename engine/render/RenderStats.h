#pragma once
#include <cstdint>

namespace engine {

// What one frame cost, counted while the frame is prepared, so headless
// runs report the same figures as the window.
struct RenderStats {
  int drawCalls = 0;      // every draw the backend issues (sky, shadow, meshes, effects, interface)
  int meshDrawCalls = 0;  // instanced mesh draws of the camera passes
  int shadowDrawCalls = 0;
  int instances = 0;         // mesh instances sent to the GPU (camera passes)
  int hiddenVoxels = 0;      // standing voxels skipped because they are enclosed
  int droppedInstances = 0;  // over the per-frame instance budget, not drawn
  int particles = 0;
  int textGlyphs = 0;  // glyphs of 3D texts
  int uiQuads = 0;     // interface rectangles, glyphs and icons
  int64_t frame = 0;
};

}  // namespace engine
