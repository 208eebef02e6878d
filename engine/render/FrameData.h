#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Mesh;
class Material;
class Texture;

// Everything a backend needs to draw one frame, prepared on the CPU by the
// Renderer. The null backend stops here; the GL backend uploads and draws.

// One mesh instance: the affine part of its world matrix (three rows of a
// 3 x 4 matrix), its texture coordinate and flags.
struct InstanceData {
  float row0[4];
  float row1[4];
  float row2[4];
  float uv[2];
  // bit 0: use `uv` for every vertex; bits 1..27: the voxel neighbour mask
  // shifted up by one (ambient occlusion), 0 when not a standing voxel.
  uint32_t flags;
  uint8_t color[4];  // RGBA multiplied with the material colour (particles)
};
static_assert(sizeof(InstanceData) == 64);

// `count` instances that share one mesh and material and go out in one
// instanced draw, each placed by `model` * its own matrix. `data` stays
// valid until the next frame is prepared.
//
// Most batches are written afresh every frame: `first` is where the batch
// sits in the frame's instance upload (instances [first, first + count) of
// instanceCount) and `model` is the identity. A batch with a `keptId` is a
// group of standing voxels the renderer keeps between frames, in their
// parent's space (`model` is the parent's matrix): its `keptSize` instances
// are the same as the last frame's but for [changedFirst, changedEnd), so a
// backend may keep its own copy under that id and refresh only those.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const InstanceData* data = nullptr;
  Matrix4x4 model{1.0f};
  uint32_t first = 0;
  uint32_t count = 0;
  uint64_t keptId = 0;
  uint32_t keptSize = 0;
  uint32_t changedFirst = 0, changedEnd = 0;
  bool castShadows = true;
  bool transparent = false;
};

// A quad of a particle or a glyph in the world: centre and the two half
// axes (already turned to face the camera when it should).
struct BillboardQuad {
  Vector3 center{0.0f};
  Vector3 axisX{0.0f};
  Vector3 axisY{0.0f};
  Vector4 uvRect{0.0f};  // atlas u0, v0, u1, v1; all zero = soft round dot
  Color color = Color::White();
  float outline = 0.0f;   // glyphs: outline width in distance units, 0 none
  float softness = 0.0f;  // glyphs: extra edge softness (shadows)
  Color outlineColor{0.15f, 0.1f, 0.2f, 1.0f};
};

// One interface vertex. `local` is the position inside its quad in pixels
// from the quad's centre and `half` the quad's half size, so the fragment
// shader can round corners (`radius`, pixels) and cut fills without extra
// geometry. `mode` says what the quad is and `params` carries its numbers:
//   kUiRect:   x fill amount, y fill axis (0 horizontal, 1 vertical), z fill from the far end (0/1)
//   kUiRadial: x fill amount, y start angle (turns, counter-clockwise from +x), z direction (+1 ccw, -1 cw)
//   kUiGlyph:  x outline width (distance units, 0 none), y/z shadow offset in atlas uv, w edge softness
struct UiVertex {
  Vector2 position{0.0f};  // screen pixels, origin bottom-left
  Vector2 uv{0.0f};
  Vector2 local{0.0f};
  Vector2 half{0.0f};
  Color color = Color::White();
  Vector4 params{0.0f};
  float radius = 0.0f;
  float mode = 0.0f;
};
inline constexpr float kUiRect = 0.0f;
inline constexpr float kUiRadial = 1.0f;
inline constexpr float kUiGlyph = 2.0f;

struct CameraPass {
  Matrix4x4 view{1.0f};
  Matrix4x4 projection{1.0f};
  Vector3 position{0.0f};
  int clearFlags = 0;  // Camera::ClearFlags
  Color background;
  Color skyTop;
  Color skyHorizon;
  std::vector<DrawBatch> batches;                 // opaque first, then transparent
  uint32_t particleFirst = 0, particleCount = 0;  // into FrameData::billboards
  uint32_t textFirst = 0, textCount = 0;          // into FrameData::billboards
};

struct LightData {
  Vector3 direction{-0.4f, -0.8f, 0.45f};  // towards where the light goes (unit)
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 0.75f;
  Color ambientSky{0.68f, 0.74f, 0.85f, 1.0f};
  Color ambientGround{0.52f, 0.48f, 0.42f, 1.0f};
  float shadowStrength = 0.55f;
  Matrix4x4 shadowViewProjection{1.0f};
  bool shadows = true;
};

struct FrameData {
  Vector2Int targetSize{0};    // render resolution in pixels
  uint32_t instanceCount = 0;  // instances of every pass's batches written this frame (not the kept ones)
  std::vector<CameraPass> passes;
  std::vector<DrawBatch> shadowBatches;  // casters of the first pass (same data as its batches)
  std::vector<BillboardQuad> billboards;
  std::vector<UiVertex> uiVertices;  // six per quad
  LightData light;
  const Texture* fontAtlas = nullptr;
};

}  // namespace engine
