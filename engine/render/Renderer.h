#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/math/MathTypes.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Runtime;
class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class TextMesh;
class Canvas;
class VoxelOcclusionGrid;
namespace detail {
class VoxelInstanceCache;
}

// The drawing service (runtime.renderer()) and the end-of-frame system that
// draws: each live camera, then every enabled MeshRenderer grouped by (mesh,
// material) as instanced draws, the particles, the 3D texts and last the
// interface of every canvas. Preparation (grouping, the hidden-voxel cull,
// instance data, interface geometry, counts) is done here on the CPU for
// every backend, so a headless run with the null backend counts the same
// draws and instances the window would.
//
// Renderers bound to a voxel grid cost nothing per frame while they stand:
// their instances are kept between frames and rewritten only for the cells
// the grid reports changed; the rest are walked and written every frame.
//
// Set up: Renderer::Install(runtime, backend) attaches it as the runtime's
// renderer and end-of-frame system; components find it by themselves.
class Renderer : public RuntimeSystem {
 public:
  struct Settings {
    // Mesh instances sent per frame at most (software GL pays per instance);
    // the excess is dropped, counted in RenderStats and logged once.
    int maxInstancesPerFrame = 60000;
    bool shadows = true;
    // Milliseconds a frame may spend drawing glyphs not baked up front
    // (names of the player's own files, say); 0: no limit.
    double glyphBakeMsPerFrame = 1.0;
    std::string textFont = FontAtlas::DefaultTextFont();
    std::string iconFont = FontAtlas::DefaultIconFont();
  };

  Renderer(Runtime& runtime, std::unique_ptr<RenderBackend> backend);
  Renderer(Runtime& runtime, std::unique_ptr<RenderBackend> backend, Settings settings);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes a renderer (the null backend when none is given) and attaches it.
  static std::shared_ptr<Renderer> Install(Runtime& runtime, std::unique_ptr<RenderBackend> backend = nullptr);

  // Prepares and draws the frame.
  void EndFrame(Runtime& runtime) override;
  // Prepares without drawing: fills frame() and stats().
  void Prepare();

  const FrameData& frame() const { return frame_; }
  const RenderStats& stats() const { return stats_; }
  Settings& settings() { return settings_; }
  RenderBackend& backend() { return *backend_; }
  FontAtlas& fonts();

  // The live camera with the lowest depth, or nullptr.
  Camera* mainCamera() const;
  Light* light() const;
  // Screen size in pixels (what pointer positions refer to) and the size
  // pictures are drawn at; from the runtime's Screen when it has one.
  Vector2Int screenSize() const;
  Vector2Int renderSize() const;

  // Writes the last drawn frame as a PNG.
  // Writes the picture, and beside it (path + ".texts.json") the texts of
  // the interface drawn in it: what they say, their fill and their place in
  // the picture's pixels, so that tools can measure how well they read.
  bool SaveScreenshot(const std::string& path, std::string& error);

  int meshRendererCount() const { return registered_; }
  int particleSystemCount() const { return static_cast<int>(particleSystems_.size()); }

 private:
  friend class MeshRenderer;
  friend class Camera;
  friend class Light;
  friend class ParticleSystem;
  friend class TextMesh;

  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void Add(TextMesh& t);
  void Remove(TextMesh& t);
  void Adopt();
  template <class T>
  static void AddSlotted(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveSlotted(std::vector<T*>& list, T& item);

  detail::VoxelInstanceCache* CacheOf(const VoxelOcclusionGrid* grid);
  void SyncVoxels();
  void Settle(detail::VoxelInstanceCache& cache, const VoxelOcclusionGrid& grid, int cell);
  void PrepareLight(const Camera* camera);
  void PreparePass(Camera& camera);
  void PrepareParticles(Camera& camera, CameraPass& pass);
  void PrepareTexts(Camera& camera, CameraPass& pass);
  void PrepareInterface();
  bool WriteInterfaceTexts(const std::string& path, std::string& error) const;
  std::vector<Canvas*> FindCanvases() const;

  Runtime& runtime_;
  std::unique_ptr<RenderBackend> backend_;
  Settings settings_;
  std::unique_ptr<FontAtlas> fonts_;
  bool fontsTried_ = false;
  // Those walked every frame: every registered renderer but the standing voxels.
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<std::unique_ptr<detail::VoxelInstanceCache>> voxelCaches_;
  int registered_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TextMesh*> textMeshes_;
  FrameData frame_;
  RenderStats stats_;
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
  size_t passCount_ = 0;
  std::unordered_set<std::string> warnedSprites_;
  bool warnedBudget_ = false;
};

}  // namespace engine
