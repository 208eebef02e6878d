/*
 * Collects the live drawable components and, at the end of each frame, turns them into a FrameData
 * that the backend draws. Add and Remove keep raw pointers here and a back pointer in the
 * component, which the destructor clears. EndFrame runs Prepare, then the backend's Draw, then
 * tells the voxel caches their changes are taken. Prepare settles the changed voxel cells first,
 * then sets up the light, one pass per camera in depth order, and the interface. The first pass
 * also gathers the shadow casters and fits the shadow view, so it completes the light data started
 * before it. Draw batches point into scratch lists and voxel caches, so a frame is good only until
 * the next Prepare.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VoxelOcclusionGrid.h"
#include "engine/render/detail/FontMeasurer.h"
#include "engine/render/detail/RenderScratch.h"
#include "engine/render/detail/VoxelInstanceCache.h"
#include "engine/render/null/NullBackend.h"

namespace engine {

namespace {

// Counted in quads of six vertices each, so the constructor makes room for 24576 vertices.
constexpr size_t kInterfaceQuadsUpFront = 4096;

// glm indexes a matrix as [column][row], so m[3][0] is the x translation and ends up last in row0.
// The fourth row is not stored, which means the matrix must be affine.
inline void WriteInstance(InstanceData& out, const Matrix4x4& m, const Vector2& uv, uint32_t flags,
                          const uint8_t (&color)[4]) {
  out.row0[0] = m[0][0], out.row0[1] = m[1][0], out.row0[2] = m[2][0], out.row0[3] = m[3][0];
  out.row1[0] = m[0][1], out.row1[1] = m[1][1], out.row1[2] = m[2][1], out.row1[3] = m[3][1];
  out.row2[0] = m[0][2], out.row2[1] = m[1][2], out.row2[2] = m[2][2], out.row2[3] = m[3][2];
  out.uv[0] = uv.x;
  out.uv[1] = uv.y;
  out.flags = flags;
  out.color[0] = color[0], out.color[1] = color[1], out.color[2] = color[2], out.color[3] = color[3];
}

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128. The clamp
// comes first because casting a float outside the byte's range is undefined.
inline void ToBytes(const Color& c, uint8_t (&out)[4]) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  out[0] = byte(c.r), out[1] = byte(c.g), out[2] = byte(c.b), out[3] = byte(c.a);
}

}  // namespace

Renderer::Renderer(Runtime& runtime, std::unique_ptr<RenderBackend> backend)
    : Renderer(runtime, std::move(backend), Settings{}) {}

// A missing backend becomes a NullBackend, so EndFrame and SaveScreenshot can use backend_ without
// a check.
Renderer::Renderer(Runtime& runtime, std::unique_ptr<RenderBackend> backend, Settings settings)
    : runtime_(runtime),
      backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()),
      settings_(std::move(settings)),
      scratch_(std::make_unique<Scratch>()) {
  // Room for a busy screen's interface, touched now: the first large panel
  // of a game then costs no page faults in the middle of play.
  frame_.uiVertices.resize(6 * kInterfaceQuadsUpFront);
  // Only the size goes back to 0; the vector keeps its capacity, and with it the memory just
  // touched.
  frame_.uiVertices.clear();
}

Renderer::~Renderer() {
  // Members are destroyed after this body, so the atlas still exists while it is being released as
  // the font measurer.
  detail::ReleaseFontMeasurer(fonts_.get());
  for (MeshRenderer* r : meshRenderers_) r->registeredWith_ = nullptr, r->slot_ = -1;
  // Standing voxels are in no list: their grids know them.
  for (const auto& cache : voxelCaches_)
    if (const VoxelOcclusionGrid* grid = cache->grid())
      for (int id = 0; id < grid->cellCount(); ++id)
        if (MeshRenderer* r = grid->renderer(id); r && r->registeredWith_ == this) r->registeredWith_ = nullptr;
  for (Camera* c : cameras_) c->registeredWith_ = nullptr;
  for (Light* l : lights_) l->registeredWith_ = nullptr;
  for (ParticleSystem* p : particleSystems_) p->registeredWith_ = nullptr, p->slot_ = -1;
  for (TextMesh* t : textMeshes_) t->registeredWith_ = nullptr, t->slot_ = -1;
}

// Runs with default Settings. Values read every frame, such as maxInstancesPerFrame and shadows,
// can still be changed through settings() afterwards, but the fonts and the glyph budget are read
// once, by the fonts() call below.
std::shared_ptr<Renderer> Renderer::Install(Runtime& runtime, std::unique_ptr<RenderBackend> backend) {
  auto r = std::make_shared<Renderer>(runtime, std::move(backend));
  runtime.SetRenderer(r);
  runtime.AddSystem(r);
  r->Adopt();
  // Fonts now, so interface layout measures labels with them from the first frame.
  r->fonts();
  return r;
}

// Components that went live before the renderer was attached register now.
void Renderer::Adopt() {
  for (const auto& obj : runtime_.scene().objects()) {
    if (!obj->activeInHierarchy()) continue;
    for (const auto& c : obj->components()) {
      if (!c->isActiveAndEnabled() || !c->awoken()) continue;
      Component* p = c.get();
      // A component that is already registered fails its own test and matches no other type, so it
      // is not added again. A second entry would leave slot_ remembering only one of its two
      // places.
      if (auto* m = dynamic_cast<MeshRenderer*>(p); m && !m->registeredWith_)
        Add(*m);
      else if (auto* cam = dynamic_cast<Camera*>(p); cam && !cam->registeredWith_)
        Add(*cam);
      else if (auto* l = dynamic_cast<Light*>(p); l && !l->registeredWith_)
        Add(*l);
      else if (auto* ps = dynamic_cast<ParticleSystem*>(p); ps && !ps->registeredWith_)
        Add(*ps);
      else if (auto* t = dynamic_cast<TextMesh*>(p); t && !t->registeredWith_)
        Add(*t);
    }
  }
}

// The item remembers its own index, which lets RemoveSlotted find it without a search.
template <class T>
void Renderer::AddSlotted(std::vector<T*>& list, T& item) {
  item.slot_ = static_cast<int32_t>(list.size());
  list.push_back(&item);
}

// Fills the gap with the last item, so the cost is constant but the order is not kept: removing B
// from A B C D gives A D C, with D's slot_ now 1.
template <class T>
void Renderer::RemoveSlotted(std::vector<T*>& list, T& item) {
  auto slot = static_cast<size_t>(item.slot_);
  // Makes removal harmless for an item that is in no list, as a standing voxel is; Settle and
  // Remove rely on this.
  if (item.slot_ < 0 || slot >= list.size() || list[slot] != &item) return;
  list[slot] = list.back();
  list[slot]->slot_ = static_cast<int32_t>(slot);
  list.pop_back();
  // Must come last: when the item is itself the last one, the lines above have just written its
  // old slot back into it.
  item.slot_ = -1;
}

void Renderer::Add(MeshRenderer& r) {
  r.registeredWith_ = this;
  // Counts voxel renderers too, which meshRenderers_ alone would miss while they stand.
  ++registered_;
  if (r.grid_) {
    // Placed with the grid's other changes when the frame is prepared.
    if (!CacheOf(r.grid_.get())) voxelCaches_.push_back(std::make_unique<detail::VoxelInstanceCache>(r.grid_));
    // The cell is only queued here; SyncVoxels passes it to Settle, which decides between the
    // cache and the walked list.
    r.grid_->Touch(r.cell_, VoxelOcclusionGrid::kRendererChanged);
    return;
  }
  AddSlotted(meshRenderers_, r);
}
void Renderer::Remove(MeshRenderer& r) {
  // A bound renderer may be in the walked list or in its grid's cache, depending on how its cell
  // was last settled, so both are cleared.
  RemoveSlotted(meshRenderers_, r);
  if (r.grid_)
    if (detail::VoxelInstanceCache* cache = CacheOf(r.grid_.get())) cache->Drop(r.cell_);
  r.registeredWith_ = nullptr;
  // Lowered on every call, so each Remove has to pair with one earlier Add.
  --registered_;
}

detail::VoxelInstanceCache* Renderer::CacheOf(const VoxelOcclusionGrid* grid) {
  for (const auto& cache : voxelCaches_)
    if (cache->sameGrid(grid)) return cache.get();
  return nullptr;
}

void Renderer::SyncVoxels() {
  // A grid no renderer is bound to any more takes its cache with it.
  std::erase_if(voxelCaches_, [](const auto& cache) { return !cache->grid(); });
  for (const auto& cache : voxelCaches_) {
    VoxelOcclusionGrid& grid = *cache->grid();
    for (detail::VoxelInstanceCache::Group& g : cache->groups()) g.handed = false;
    // The changes are cleared after this loop because Settle still asks the grid what changed in
    // each cell.
    for (int32_t cell : grid.changes()) Settle(*cache, grid, cell);
    grid.ClearChanges();
  }
}

// Where a changed cell's renderer belongs now: kept (standing and seen),
// nowhere (standing but enclosed, or not this renderer's), or in the list
// walked every frame (falling, or anything else a kept instance cannot show).
void Renderer::Settle(detail::VoxelInstanceCache& cache, const VoxelOcclusionGrid& grid, int cell) {
  // Only its neighbours changed and it is still seen: its shading alone,
  // without a visit to its renderer (the bulk of a blast's changes).
  if (grid.changed(cell) == VoxelOcclusionGrid::kShapeChanged && cache.kept(cell) && grid.standing(cell) &&
      !grid.hidden(cell)) {
    cache.Reshade(cell, grid.neighbourMask(cell));
    return;
  }
  // The shortcut above needs the change to equal kShapeChanged; a cell whose change is recorded as
  // anything else is placed afresh from here on.
  MeshRenderer* r = grid.renderer(cell);
  // Also the case after Remove, which sets registeredWith_ to null: the cell must not go on being
  // drawn from its kept instance.
  if (!r || r->registeredWith_ != this) {
    cache.Drop(cell);
    return;
  }
  if (!r->mesh || !grid.standing(cell)) {
    cache.Drop(cell);
    // A falling renderer can be settled again while already listed, and a second entry would draw
    // it twice.
    if (r->slot_ < 0) AddSlotted(meshRenderers_, *r);
    return;
  }
  // From here the renderer stands and belongs to the cache; left in the walked list, it would be
  // drawn from both.
  RemoveSlotted(meshRenderers_, *r);
  if (grid.hidden(cell)) {
    // Enclosed cells leave the drawing but stay counted: PreparePass adds hiddenCount() to the
    // statistics.
    cache.Hide(cell);
    return;
  }
  const Transform& t = r->transform();
  detail::VoxelInstanceCache::Key key;
  key.mesh = r->mesh.get();
  key.material = r->material ? r->material.get() : &scratch_->defaultMaterial;
  // The kept instance holds the matrix relative to this parent, and PreparePass supplies the
  // parent's world matrix for the whole group. Moving the parent therefore moves all its voxels
  // without rewriting any instance.
  key.parent = t.parent();
  key.layer = r->gameObject().layer();
  key.castShadows = r->castShadows;
  const uint8_t white[4] = {255, 255, 255, 255};
  InstanceData d;
  // Bit 0 says whether to use the texture coordinate and the neighbour mask starts at bit 1: with
  // a coordinate and mask 5, the flags are 1 | 10 = 11. The shader colour is white, meaning no
  // tint.
  WriteInstance(d, t.localMatrix(), r->uv(), (r->useUV() ? 1u : 0u) | grid.neighbourMask(cell) << 1, white);
  cache.Put(cell, key, d);
}
void Renderer::Add(ParticleSystem& p) {
  AddSlotted(particleSystems_, p);
  p.registeredWith_ = this;
}
void Renderer::Remove(ParticleSystem& p) {
  RemoveSlotted(particleSystems_, p);
  p.registeredWith_ = nullptr;
}
void Renderer::Add(TextMesh& t) {
  AddSlotted(textMeshes_, t);
  t.registeredWith_ = this;
}
void Renderer::Remove(TextMesh& t) {
  RemoveSlotted(textMeshes_, t);
  t.registeredWith_ = nullptr;
}
void Renderer::Add(Camera& c) {
  cameras_.push_back(&c);
  c.registeredWith_ = this;
}
// Erasing keeps the order of the others, which decides between cameras of equal depth in
// mainCamera.
void Renderer::Remove(Camera& c) {
  std::erase(cameras_, &c);
  c.registeredWith_ = nullptr;
}
void Renderer::Add(Light& l) {
  lights_.push_back(&l);
  l.registeredWith_ = this;
}
// Keeps registration order, so light() goes on returning the earliest one still registered.
void Renderer::Remove(Light& l) {
  std::erase(lights_, &l);
  l.registeredWith_ = nullptr;
}

FontAtlas& Renderer::fonts() {
  if (!fonts_) fonts_ = std::make_unique<FontAtlas>();
  if (!fontsTried_) {
    // Set before loading, so a failed load is neither retried nor logged again. The atlas object
    // exists either way, and the returned reference is valid.
    fontsTried_ = true;
    std::string error;
    fonts_->SetFrameBudget(settings_.glyphBakeMsPerFrame);
    if (fonts_->Load(settings_.textFont, settings_.iconFont, error))
      detail::InstallFontMeasurer(fonts_.get());
    else
      Log::Write("render", "no interface text: " + error);
  }
  return *fonts_;
}

// The strict comparison gives a tie in depth to the camera registered first.
Camera* Renderer::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (!best || c->depth < best->depth) best = c;
  return best;
}

Light* Renderer::light() const {
  return lights_.empty() ? nullptr : lights_.front();
}

// Without a screen, this and renderSize give the same portrait size, so headless layout and
// drawing agree.
Vector2Int Renderer::screenSize() const {
  return runtime_.hasScreen() ? runtime_.screen().size() : Vector2Int(1080, 1920);
}

Vector2Int Renderer::renderSize() const {
  return runtime_.hasScreen() ? runtime_.screen().renderSize() : Vector2Int(1080, 1920);
}

// The texts are written only once the picture has succeeded; if they then fail, the result is
// false although the picture was saved.
bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
  return backend_->SaveScreenshot(path, error) && WriteInterfaceTexts(path + ".texts.json", error);
}

void Renderer::EndFrame(Runtime& /*runtime*/) {
  Prepare();
  backend_->Draw(frame_);
  // Has to follow Draw, since the batches carry each kept group's changed range for the backend to
  // read. Calling Prepare alone leaves those ranges standing.
  for (const auto& cache : voxelCaches_) cache->ChangesTaken();
}

void Renderer::Prepare() {
  // The last frame is drawn: a fresh glyph budget, and room for the glyphs
  // that found none (before any quad of this frame takes its coordinates).
  if (fonts_) fonts_->NewFrame();
  frame_.instanceCount = 0;
  passCount_ = 0;
  frame_.shadowBatches.clear();
  frame_.billboards.clear();
  frame_.uiVertices.clear();
  frame_.targetSize = renderSize();
  stats_ = RenderStats{};
  stats_.frame = runtime_.time().frameCount;
  // Reset once per frame, not per pass: all cameras share one instance budget.
  scratch_->budgetUsed = 0;
  // After the statistics are reset and before any pass, because the passes read the caches this
  // brings up to date.
  SyncVoxels();

  // Sorts a copy, leaving cameras_ in registration order.
  std::vector<Camera*>& cams = scratch_->cameras;
  cams.assign(cameras_.begin(), cameras_.end());
  // Insertion sort: a handful of cameras, stable, and no temporary buffer.
  for (size_t i = 1; i < cams.size(); ++i)
    for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);
  // Comes before the passes, as the first of them may switch the shadows off and fills in their
  // matrix.
  PrepareLight(cams.empty() ? nullptr : cams.front());
  for (Camera* cam : cams) PreparePass(*cam);
  frame_.passes.resize(passCount_);  // keeps the storage of the passes still in use
  PrepareInterface();
  frame_.fontAtlas = fonts_ ? &fonts_->texture() : nullptr;

  // For example, one sky-gradient camera with 3 batches and particles, 2 shadow batches and some
  // interface make 1 + 3 + 1 + 2 + 1 = 8 draws.
  int draws = 0;
  for (const CameraPass& pass : frame_.passes) {
    draws += pass.clearFlags == static_cast<int>(Camera::ClearFlags::SkyGradient) ? 1 : 0;
    draws += static_cast<int>(pass.batches.size());
    stats_.meshDrawCalls += static_cast<int>(pass.batches.size());
    draws += pass.particleCount > 0 ? 1 : 0;
    draws += pass.textCount > 0 ? 1 : 0;
  }
  // Casters are gathered even when shadows are off in the settings, so the list counts only if
  // this flag is still set.
  if (frame_.light.shadows) {
    stats_.shadowDrawCalls = static_cast<int>(frame_.shadowBatches.size());
    draws += stats_.shadowDrawCalls;
  }
  draws += frame_.uiVertices.empty() ? 0 : 1;
  stats_.drawCalls = draws;
  stats_.uiQuads = static_cast<int>(frame_.uiVertices.size() / 6);
}

void Renderer::PrepareLight(const Camera* /*camera*/) {
  LightData& L = frame_.light;
  L = LightData{};
  if (const Light* l = light()) {
    Vector3 d = l->transform().Forward();
    // A direction of almost no length cannot be normalized without dividing by nearly zero, so the
    // default direction stays.
    L.direction = glm::length(d) > 1e-6f ? glm::normalize(d) : L.direction;
    L.color = l->color;
    L.intensity = l->intensity;
    L.ambientSky = l->ambientSkyColor;
    L.ambientGround = l->ambientGroundColor;
    L.shadowStrength = l->shadowStrength;
  } else {
    L.direction = glm::normalize(L.direction);
  }
  // A first answer only: PreparePass clears it when the first camera has no casters.
  L.shadows = settings_.shadows && L.shadowStrength > 0.0f;
}

void Renderer::PreparePass(Camera& camera) {
  Scratch& s = *scratch_;
  // Passes are reused frame to frame, with their batch lists' memory.
  if (frame_.passes.size() <= passCount_) frame_.passes.resize(passCount_ + 1);
  // Taken after the resize above, which may move the passes in memory.
  CameraPass& pass = frame_.passes[passCount_];
  pass.batches.clear();
  pass.view = camera.worldToCameraMatrix();
  pass.projection = camera.projectionMatrix();
  pass.position = camera.transform().position();
  pass.clearFlags = static_cast<int>(camera.clearFlags);
  pass.background = camera.backgroundColor;
  pass.skyTop = camera.skyTopColor;
  pass.skyHorizon = camera.skyHorizonColor;
  // Shadows come from the camera of lowest depth alone, so what its culling mask leaves out casts
  // none.
  const bool firstPass = passCount_ == 0;
  const uint32_t mask = camera.cullingMask;

  // 1. One pass over the drawables: each goes into the instance list of its
  // (mesh, material, shadow) group. The lists keep their memory between
  // frames, so a steady scene allocates nothing here.
  s.ResetBatches(passCount_);
  const uint8_t white[4] = {255, 255, 255, 255};
  // The box starts inside out, so the first caster sets both corners. If none comes, lo.x stays
  // above hi.x, which is how the shadow set-up below recognises an empty box.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  float largest2 = 0.0f;
  // Most cameras draw every layer; then the renderer's object (another
  // cache line) is only touched for its transform.
  const bool everyLayer = mask == 0xFFFFFFFFu;
  const size_t count = meshRenderers_.size();
  MeshRenderer* const* list = meshRenderers_.data();
  for (size_t i = 0; i < count; ++i) {
    // The walk is bound by memory latency: fetch renderers a few ahead.
    if (i + 16 < count) __builtin_prefetch(&list[i + 16]->mesh);
    MeshRenderer* r = list[i];
    // Masking with 31 keeps the shift within the 32 bits of the mask; layer 33 would test bit 1.
    if (!r->mesh || (!everyLayer && !(mask & (1u << (r->gameObject().layer() & 31))))) continue;
    uint32_t flags = r->useUV() ? 1u : 0u;
    if (const VoxelOcclusionGrid* grid = r->grid_.get()) {
      if (grid->hidden(r->cell_)) {
        ++stats_.hiddenVoxels;
        continue;
      }
      // A falling voxel keeps these bits at 0, so it carries no shading from the neighbours it has
      // left.
      if (grid->standing(r->cell_)) flags |= grid->neighbourMask(r->cell_) << 1;
    }
    const Material* mat = r->material ? r->material.get() : &s.defaultMaterial;
    // FindBatch has already counted this instance, so exactly one Grow must follow to keep the
    // count and the list equal.
    Scratch::Batch& batch = s.batches[s.FindBatch(r->mesh.get(), mat, r->castShadows, r->batchHint_)];
    const Matrix4x4& m = r->transform().localToWorldMatrix();
    WriteInstance(s.Grow(batch), m, r->uv(), flags, white);
    if (batch.castShadows) {
      const Vector3 p(m[3]);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      // The box holds only object origins, so the size is tracked apart, as the sum of the three
      // squared axis lengths. Unit scale gives 3, whose root of about 1.73 later widens the shadow
      // radius.
      largest2 = std::max(largest2, glm::dot(Vector3(m[0]), Vector3(m[0])) + glm::dot(Vector3(m[1]), Vector3(m[1])) +
                                        glm::dot(Vector3(m[2]), Vector3(m[2])));
    }
  }
  for (ParticleSystem* ps : particleSystems_) {
    if (ps->renderMode != ParticleSystem::RenderMode::Mesh || !ps->mesh || ps->particles().empty() ||
        !(mask & (1u << (ps->gameObject().layer() & 31))))
      continue;
    const Material* mat = ps->material ? ps->material.get() : &s.defaultMaterial;
    uint32_t hint = Scratch::kSkip;
    Scratch::Batch& batch = s.batches[s.FindBatch(ps->mesh.get(), mat, false, hint)];
    const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
    const Matrix4x4& parent = ps->transform().localToWorldMatrix();
    uint8_t color[4];
    batch.count--;  // FindBatch counted one; each particle counts below
    for (const Particle& p : ps->particles()) {
      ++batch.count;
      // A spin axis of its own per particle, so confetti tumbles.
      const uint32_t h = p.randomSeed;
      // Three bytes of the seed, centred on zero, form the axis: seed 0 gives (-127.5, -127.5,
      // -127.5), normalized to about -0.577 each. The axis holds from frame to frame as long as
      // the seed does.
      Vector3 axis(float(h & 0xFF) - 127.5f, float((h >> 8) & 0xFF) - 127.5f, float((h >> 16) & 0xFF) - 127.5f);
      axis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : Vector3(0, 1, 0);
      Matrix4x4 m = glm::translate(Matrix4x4(1.0f), p.position) *
                    glm::mat4_cast(glm::angleAxis(glm::radians(p.rotation), axis)) *
                    glm::scale(Matrix4x4(1.0f), Vector3(ps->SizeAt(p)));
      // World-space particles already have their final place; local ones still need the system's
      // own transform, applied last and so multiplied on the left.
      if (local) m = parent * m;
      ToBytes(ps->ColorAt(p), color);
      WriteInstance(s.Grow(batch), m, Vector2(0.0f), 0u, color);
    }
  }
  // The kept groups of standing voxels: one matrix each, whatever their size.
  for (const auto& cache : voxelCaches_) {
    stats_.hiddenVoxels += cache->hiddenCount();
    for (detail::VoxelInstanceCache::Group& g : cache->groups()) {
      if (g.data.empty() || (!everyLayer && !(mask & (1u << (g.key.layer & 31))))) continue;
      s.AddKept(g);
      if (!g.key.castShadows) continue;
      // The group's box in the world: its corners through the parent.
      const Matrix4x4 model = g.key.parent ? g.key.parent->localToWorldMatrix() : Matrix4x4(1.0f);
      const Vector3 glo = g.lo(), ghi = g.hi();
      // The three bits of k choose low or high on x, y and z: k = 5 is high x, low y, high z. All
      // eight corners are needed because a rotated parent can make any of them the outermost.
      for (int k = 0; k < 8; ++k) {
        const Vector3 corner((k & 1) ? ghi.x : glo.x, (k & 2) ? ghi.y : glo.y, (k & 4) ? ghi.z : glo.z);
        const Vector3 p(model * Vector4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      float stretch2 = 0.0f;
      // Takes the parent's longest axis, squared to match largest2: a parent scaled by (1, 2, 1)
      // multiplies the group's size by 4 before the root is taken.
      for (int a = 0; a < 3; ++a) stretch2 = std::max(stretch2, glm::dot(Vector3(model[a]), Vector3(model[a])));
      largest2 = std::max(largest2, g.largest2() * stretch2);
    }
  }
  const float largest = std::sqrt(largest2);

  // 2. Opaque groups first, then transparent ones, each within what is left
  // of the frame's instance budget.
  s.order.clear();
  // Two walks over the batches keep their relative order within the opaque and the transparent
  // half.
  for (int transparent = 0; transparent < 2; ++transparent)
    for (size_t b = 0; b < s.batches.size(); ++b)
      if (s.batches[b].material->transparent == (transparent == 1)) s.order.push_back(static_cast<uint32_t>(b));
  // Goes on where the previous camera's instances ended, since offsets count across the whole
  // frame.
  uint32_t cursor = frame_.instanceCount;
  const auto budget = static_cast<uint32_t>(std::max(0, settings_.maxInstancesPerFrame));
  for (uint32_t b : s.order) {
    Scratch::Batch& batch = s.batches[b];
    // With a budget of 60000 and 59900 used, a batch of 250 gets 100, drops 150, and every later
    // batch gets none. Transparent batches come last and so are cut first. Kept groups use up the
    // budget as well.
    const uint32_t room = budget > s.budgetUsed ? budget - s.budgetUsed : 0;
    batch.allowed = std::min(batch.count, room);
    stats_.droppedInstances += static_cast<int>(batch.count - batch.allowed);
    s.budgetUsed += batch.allowed;
    batch.written = batch.allowed;
    // Kept groups are drawn from their own storage, not the frame's upload.
    batch.first = batch.kept ? 0 : cursor;
    if (!batch.kept) cursor += batch.allowed;
  }
  frame_.instanceCount = cursor;
  // Logged once in the renderer's life; the statistics go on counting drops each frame.
  if (stats_.droppedInstances > 0 && !warnedBudget_) {
    warnedBudget_ = true;
    Log::Write("render", "instance budget of " + std::to_string(budget) + " per frame reached; " +
                             std::to_string(stats_.droppedInstances) + " instances not drawn");
  }

  for (uint32_t b : s.order) {
    const Scratch::Batch& batch = s.batches[b];
    if (batch.written == 0) continue;
    DrawBatch d;
    d.mesh = batch.mesh;
    d.material = batch.material;
    d.first = batch.first;
    d.count = batch.written;
    if (detail::VoxelInstanceCache::Group* g = batch.kept) {
      // Marks the group as part of a draw this frame; SyncVoxels clears the mark at the start of
      // the next.
      g->handed = true;
      // Points into the group's own storage, so the cache must not change between here and Draw.
      d.data = g->data.data();
      if (g->key.parent) d.model = g->key.parent->localToWorldMatrix();
      d.keptId = g->id;
      d.keptSize = static_cast<uint32_t>(g->data.size());
      d.changedFirst = g->changedFirst;
      d.changedEnd = g->changedEnd;
    } else {
      d.data = (*s.lists)[b].data();
    }
    // Transparent and unlit materials cast no shadow, whatever the renderer asks for.
    d.castShadows = batch.castShadows && !batch.material->transparent && !batch.material->unlit;
    d.transparent = batch.material->transparent;
    pass.batches.push_back(d);
    stats_.instances += static_cast<int>(d.count);
    if (firstPass && d.castShadows) frame_.shadowBatches.push_back(d);
  }

  if (firstPass) {
    LightData& L = frame_.light;
    if (frame_.shadowBatches.empty() || lo.x > hi.x) {
      L.shadows = false;
    } else {
      // An orthographic view along the light that just holds the casters
      // (at most twice the light's shadow distance across).
      float limit = light() ? light()->shadowDistance : 12.0f;
      Vector3 center = (lo + hi) * 0.5f;
      // Half the box's diagonal plus the largest object: unit-scale origins spanning (6, 0, 8)
      // give 5 + 1.73 = 6.73.
      float radius = glm::length(hi - lo) * 0.5f + largest;
      // The inner max keeps the upper bound from falling below 0.5, because std::clamp is
      // undefined when its bounds are reversed.
      radius = std::clamp(radius, 0.5f, std::max(limit, 0.5f));
      // For a nearly vertical light the usual up vector would be almost parallel to the view
      // direction, and lookAt could not build its side axis.
      Vector3 up = std::abs(L.direction.y) > 0.95f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
      // The eye stands two radii back and the depth range is four, which puts the centre midway:
      // for a radius of 6.73, at 13.46 of 26.92.
      Matrix4x4 view = glm::lookAt(center - L.direction * (radius * 2.0f), center, up);
      Matrix4x4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
      L.shadowViewProjection = proj * view;
    }
  }

  PrepareParticles(camera, pass);
  PrepareTexts(camera, pass);
  // Raised only when the pass is complete; Prepare trims frame_.passes to this count, dropping
  // passes left from a frame with more cameras.
  ++passCount_;
}

}  // namespace engine
