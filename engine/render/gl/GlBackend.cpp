/*
 * Draws whole frames with OpenGL 3.3, or WebGL 2 in a browser, and needs its context current
 * throughout, the destructor included. Create compiles the programs and makes the fixed buffers;
 * Draw then uploads instances, fills the shadow map, renders the camera passes and the interface
 * into an offscreen target, resolves it and scales it onto the window. Meshes, textures and kept
 * instance groups have GPU copies, found by serial number or id, refreshed when they change and
 * freed after long disuse. SaveScreenshot reads back the resolved picture of the last Draw.
 */
#include "engine/render/gl/GlBackend.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/FrameData.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/detail/GlApi.h"
#include "engine/render/gl/detail/GlProgram.h"
#include "engine/render/gl/detail/GlShaders.h"

namespace engine {

namespace {

// The layout of the mesh vertex buffer, filled by MeshFor. Colours are packed to bytes and
// normalised again by the attribute setup, which keeps a vertex at 32 bytes of floats plus 4 of
// colour.
struct MeshVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
static_assert(sizeof(MeshVertex) == 36);

// One corner of a billboard, 18 floats or 72 bytes. The field order must match the size table in
// Create, which adds up the offsets from the sizes alone. The params are a glyph flag, the outline
// and the softness.
struct BillboardVertex {
  float pos[3];
  float uv[2];
  float corner[2];
  float color[4];
  float outline[4];
  float params[3];
};

// A vao of 0 means nothing has been made yet. The version is that of the mesh when it was last
// uploaded, and a difference from the mesh's own makes MeshFor upload again.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
  uint64_t lastUsed = 0;
};

// The backend's copy of a group of instances the renderer keeps between frames.
struct GpuInstances {
  GLuint vbo = 0;
  uint32_t capacity = 0;  // instances
  uint64_t updated = 0;   // frame of the last refresh
  uint64_t lastUsed = 0;
};

// The serial matters where one copy serves changing sources, as with the font atlas: equal
// versions of two different textures say nothing about equal pixels.
struct GpuTexture {
  GLuint id = 0;
  uint32_t version = 0;
  uint64_t serial = 0;  // of the texture the copy was made from
  uint64_t lastUsed = 0;
};

// Clamps first, as converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5, so 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Frames a cached mesh or texture may go unused before it is freed.
constexpr uint64_t kEvictAfter = 600;
// Errors stay set until read, so reading them now and then misses none. In
// a browser each read waits for the graphics process to finish the frame,
// so there it is every 120th frame.
#ifdef __EMSCRIPTEN__
constexpr uint64_t kErrorReadEvery = 120;
#else
constexpr uint64_t kErrorReadEvery = 1;
#endif

}  // namespace

// The GL objects and caches that live across frames. The capacities here are in bytes, while the
// one in GpuInstances is in instances. The font atlas is held apart from the texture map, so the
// eviction sweep at the end of Draw does not touch it.
struct GlBackend::State {
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    // Asks the driver once per name. A name the program does not use is stored as -1, which GL
    // ignores when a uniform is set, so callers need no check.
    GLint U(const char* name) {
      auto it = uniforms.find(name);
      if (it != uniforms.end()) return it->second;
      GLint loc = glGetUniformLocation(id, name);
      uniforms.emplace(name, loc);
      return loc;
    }
  };
  Program mesh, shadow, sky, billboard, ui;
  GLuint skyVao = 0, skyVbo = 0;
  GLuint instanceVbo = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint billboardVao = 0, billboardVbo = 0;
  GLsizeiptr billboardCapacity = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLsizeiptr uiCapacity = 0;
  GLuint white = 0;
  GpuTexture atlas;
  uint64_t atlasSerial = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::unordered_map<uint64_t, GpuInstances> kept;
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  GLuint resolveFbo = 0, resolveTex = 0;
  Vector2Int targetSize{0};
  // The count in use, which may be lower than wantSamples; 0 means no multisampling.
  int samples = 0;
  int maxSamples = 0;
  int wantSamples = 4;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 2048;
  uint64_t frame = 0;
  bool drewFrame = false;
  int errorsLogged = 0;
  std::string device;
  std::vector<BillboardVertex> billboardScratch;
  std::vector<uint8_t> readback;
};

GlBackend::GlBackend() : state_(std::make_unique<State>()) {}

// Also runs when Create gives up halfway. Names not yet made are 0, which the GL delete calls
// ignore.
GlBackend::~GlBackend() {
  State& s = *state_;
  for (auto& [k, m] : s.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : s.textures) glDeleteTextures(1, &t.id);
  for (auto& [k, g] : s.kept) glDeleteBuffers(1, &g.vbo);
  GLuint textures[] = {s.white, s.atlas.id, s.resolveTex, s.shadowTex};
  glDeleteTextures(4, textures);
  GLuint buffers[] = {s.instanceVbo, s.billboardVbo, s.uiVbo, s.skyVbo};
  glDeleteBuffers(4, buffers);
  GLuint vaos[] = {s.skyVao, s.billboardVao, s.uiVao};
  glDeleteVertexArrays(3, vaos);
  GLuint fbos[] = {s.msaaFbo, s.resolveFbo, s.shadowFbo};
  glDeleteFramebuffers(3, fbos);
  GLuint rbs[] = {s.msaaColor, s.msaaDepth};
  glDeleteRenderbuffers(2, rbs);
  for (State::Program* p : {&s.mesh, &s.shadow, &s.sky, &s.billboard, &s.ui}) glDeleteProgram(p->id);
}

// Stays 0 until the first Draw has made the targets, as the count is settled only there.
int GlBackend::samples() const {
  return state_->samples;
}
const std::string& GlBackend::deviceName() const {
  return state_->device;
}

std::unique_ptr<GlBackend> GlBackend::Create(const Options& options, std::string& error) {
#ifndef __EMSCRIPTEN__  // a WebGL 2 context is OpenGL ES 3.0, all the shaders need
  // The version comes as major times ten plus minor, so 33 is 3.3, and a driver at 21 is reported
  // as 2.1.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
#endif
  std::unique_ptr<GlBackend> b(new GlBackend());
  State& s = *b->state_;
  // glGetString can return null, which must not reach the string.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  s.device = renderer ? renderer : "unknown";
  struct Source {
    State::Program* program;
    const char* vs;
    const char* fs;
    const char* name;
  };
  const Source sources[] = {
      {&s.mesh, detail::kMeshVertex, detail::kMeshFragment, "mesh"},
      {&s.shadow, detail::kShadowVertex, detail::kShadowFragment, "shadow"},
      {&s.sky, detail::kSkyVertex, detail::kSkyFragment, "sky"},
      {&s.billboard, detail::kBillboardVertex, detail::kBillboardFragment, "billboard"},
      {&s.ui, detail::kUiVertex, detail::kUiFragment, "interface"},
  };
  for (const Source& src : sources) {
    src.program->id = detail::CompileProgram(src.vs, src.fs, src.name, error);
    // Returning drops the half-built backend, whose destructor frees the programs compiled so far.
    // The error text is left to CompileProgram.
    if (!src.program->id) return nullptr;
  }
  glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
  s.wantSamples = options.samples;
  s.shadowSize = std::clamp(options.shadowMapSize, 256, 4096);

  // The sky strip: clip-space position and colour per vertex.
  glGenVertexArrays(1, &s.skyVao);
  glGenBuffers(1, &s.skyVbo);
  glBindVertexArray(s.skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.skyVbo);
  glEnableVertexAttribArray(0);
  // Five floats make a vertex of 20 bytes: two of position, then three of colour starting at byte
  // 8.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glGenBuffers(1, &s.instanceVbo);

  // A white texel stands in for materials without a texture.
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  // The default minifying filter expects mipmaps. With only one level present the texture would
  // count as incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Billboards: position, uv, corner, colour, outline colour, params.
  glGenVertexArrays(1, &s.billboardVao);
  glGenBuffers(1, &s.billboardVbo);
  glBindVertexArray(s.billboardVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.billboardVbo);
  const GLsizei bs = sizeof(BillboardVertex);
  // The running offsets come to 0, 12, 20, 28, 44 and 60 bytes, in the field order of
  // BillboardVertex.
  const int bsizes[] = {3, 2, 2, 4, 4, 3};
  size_t boff = 0;
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, bsizes[i], GL_FLOAT, GL_FALSE, bs, reinterpret_cast<void*>(boff));
    boff += static_cast<size_t>(bsizes[i]) * sizeof(float);
  }

  // Interface vertices straight from the frame's UiVertex array.
  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiVbo);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  const GLsizei us = sizeof(UiVertex);
  struct Attr {
    int size;
    size_t offset;
  };
  const Attr uattrs[] = {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},
                         {2, offsetof(UiVertex, local)},    {2, offsetof(UiVertex, half)},
                         {4, offsetof(UiVertex, color)},    {4, offsetof(UiVertex, params)},
                         {2, offsetof(UiVertex, radius)}};
  // The last attribute reads two floats starting at radius, so mode must follow it directly to
  // arrive as the second component.
  static_assert(offsetof(UiVertex, mode) == offsetof(UiVertex, radius) + sizeof(float));
  for (GLuint i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, uattrs[i].size, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(uattrs[i].offset));
  }
  glBindVertexArray(0);

  // The shadow map: a depth texture compared in the sampler (hardware 2 x 2 filtering).
  glGenTextures(1, &s.shadowTex);
  glBindTexture(GL_TEXTURE_2D, s.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s.shadowSize, s.shadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &s.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTex, 0);
  // The target has depth only. Without turning the colour draw and read buffers off, desktop GL
  // 3.3 may call the framebuffer incomplete.
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map target is not supported";
    return nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return b;
}

namespace {

// Brings one GPU copy up to date and leaves it bound to the active texture unit. Either only the
// changed rows are sent, or the whole picture with its filter and wrap settings.
void UploadTexture(GpuTexture& t, const Texture& tex) {
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A copy of the same picture a few row changes old takes just those rows.
  int first = 0, end = 0;
  // Rows alone are enough only if this copy holds an earlier state of the same texture. A version
  // of 0 marks a copy never filled, and when ChangedRowsSince returns false the full upload below
  // is taken.
  if (t.serial == tex.serial() && t.version != 0 && tex.ChangedRowsSince(t.version, first, end)) {
    // An empty range still moves the version on. Otherwise the source starts at the first changed
    // row: row 10 of a picture 256 wide begins 10 * 256 * 4 = 10240 bytes in.
    if (end > first)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, tex.width(), end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                      tex.pixels().data() + static_cast<size_t>(first) * static_cast<size_t>(tex.width()) * 4);
    t.version = tex.version();
    return;
  }
  t.serial = tex.serial();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               tex.pixels().data());
  const GLint filter = tex.filterMode == Texture::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = tex.wrapMode == Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.version = tex.version();
}

// Gives the GL name to bind, uploading first if the copy is new or outdated. An upload binds on
// the active unit, so unit 0 must be active while drawing or the shadow map on unit 1 would be
// replaced.
GLuint TextureFor(GlBackend::State& s, const Texture* tex) {
  if (!tex) return s.white;
  GpuTexture& t = s.textures[tex->serial()];
  if (!t.id || t.version != tex->version()) UploadTexture(t, *tex);
  t.lastUsed = s.frame;
  return t.id;
}

// Finds or makes the GPU copy of a mesh. The vertex array is bound here only when something is
// uploaded, so callers bind it themselves. The returned reference survives later insertions into
// the map, but not the eviction of its entry.
GpuMesh& MeshFor(GlBackend::State& s, const Mesh& mesh) {
  GpuMesh& g = s.meshes[mesh.serial()];
  g.lastUsed = s.frame;
  if (g.vao && g.version == mesh.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // The index buffer binding is stored in the vertex array, so binding the array alone brings it
    // back, both for drawing and for a later upload.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Per-instance attributes come from the frame's instance buffer; their
    // pointers are set per draw (GL 3.3 has no base instance).
    for (GLuint i = 4; i <= 9; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribDivisor(i, 1);
    }
  } else {
    glBindVertexArray(g.vao);
  }
  std::vector<MeshVertex> verts(mesh.vertices.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    MeshVertex& v = verts[i];
    const Vector3& p = mesh.vertices[i];
    // Shorter attribute arrays are allowed: missing normals point up, missing uvs take the middle
    // of the texture and missing colours are white.
    const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
    const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.5f);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
  }
  // Indices past the vertex array would read outside the buffer: drop them.
  std::vector<uint32_t> indices;
  indices.reserve(mesh.triangles.size());
  // Leftover indices that make no full triangle are passed over: with 7 indices, the loop handles
  // those at 0 to 5. A triangle with one bad index is dropped whole, so the later ones keep their
  // grouping.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a < verts.size() && b < verts.size() && c < verts.size()) indices.insert(indices.end(), {a, b, c});
  }
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Counts the indices that were kept, not those in the mesh. An empty mesh gives 0 and its draws
  // produce nothing.
  g.indexCount = static_cast<GLsizei>(indices.size());
  g.version = mesh.version();
  return g;
}

// Brings the backend's copy of a kept group up to date: the rewritten
// instances only, or all of them when the copy is new or too small.
void Refresh(GlBackend::State& s, const DrawBatch& b) {
  GpuInstances& g = s.kept[b.keptId];
  // Stamped before the early return, so a group in use is not evicted.
  g.lastUsed = s.frame;
  if (g.updated == s.frame && g.vbo) return;  // another pass has done it
  g.updated = s.frame;
  if (!g.vbo) glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  const size_t stride = sizeof(InstanceData);
  // New storage has no contents, so the whole group is sent, not just its changes. Growing by half
  // spares a reallocation per added instance: room for 100 that must hold 101 becomes 150.
  if (g.capacity < b.keptSize) {
    g.capacity = std::max<uint32_t>(b.keptSize, g.capacity * 3 / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.capacity * stride), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(b.keptSize * stride), b.data);
    return;
  }
  // Clipped to the present size, so the upload cannot read past the group's data.
  const uint32_t end = std::min(b.changedEnd, b.keptSize);
  if (b.changedFirst < end)
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.changedFirst * stride),
                    static_cast<GLsizeiptr>((end - b.changedFirst) * stride), b.data + b.changedFirst);
}

// Points the per-instance attributes at the batch's own data. The mesh's vertex array must be
// bound first, since the pointers and their buffer are recorded in it, and they must be set anew
// for each batch, as batches may share a mesh. A kept group has a buffer to itself and starts at
// 0; other batches start at their offset in the frame's buffer.
void PointInstances(GlBackend::State& s, const DrawBatch& b) {
  glBindBuffer(GL_ARRAY_BUFFER, b.keptId ? s.kept[b.keptId].vbo : s.instanceVbo);
  const uint32_t first = b.keptId ? 0 : b.first;
  const GLsizei stride = sizeof(InstanceData);
  const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, row0)));
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, row1)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, row2)));
  glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, uv)));
  // The integer form hands the shader the bits unchanged; the plain pointer call would turn the
  // flags into a float.
  glVertexAttribIPointer(8, 1, GL_UNSIGNED_INT, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, flags)));
  glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
}

template <class T>
void Stream(GLuint vbo, GLsizeiptr& capacity, const T* data, size_t count) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto bytes = static_cast<GLsizeiptr>(count * sizeof(T));
  // Growth is by half at least: 1000 bytes asked to hold 1200 become 1500. Both branches make new
  // storage, so a draw still reading the old one need not be waited for.
  if (bytes > capacity) {
    capacity = std::max<GLsizeiptr>(bytes, capacity * 3 / 2);
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);  // orphan the old storage
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

void EnsureTargets(GlBackend::State& s, const Vector2Int& size) {
  // Called once a frame, but works only when the size changes or on the first call.
  if (s.targetSize == size && s.resolveFbo) return;
  s.targetSize = size;
  // The names are made once; a resize gives them new storage.
  if (!s.resolveFbo) {
    glGenFramebuffers(1, &s.resolveFbo);
    glGenTextures(1, &s.resolveTex);
  }
  glBindTexture(GL_TEXTURE_2D, s.resolveTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.resolveTex, 0);

  if (!s.msaaFbo) {
    glGenFramebuffers(1, &s.msaaFbo);
    glGenRenderbuffers(1, &s.msaaColor);
    glGenRenderbuffers(1, &s.msaaDepth);
  }
  s.samples = std::clamp(s.wantSamples, 0, s.maxSamples);
  // One sample per pixel is the same as none, so it takes the plain path.
  if (s.samples == 1) s.samples = 0;
  // Runs twice at most: if the asked count is refused, the second round uses 0 and ends whatever
  // the status. wantSamples is left alone, so the next size tries multisampling again.
  for (;;) {
    glBindRenderbuffer(GL_RENDERBUFFER, s.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, s.msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE || s.samples == 0) break;
    s.samples = 0;  // no multisampling at this size: draw without
  }
}

// Sets uniforms of the program in use, so p must be the current one. The uShadows value is a
// default that Draw overrides for each batch's material.
void SetLightUniforms(GlBackend::State::Program& p, const LightData& L, bool shadows, int shadowSize) {
  glUniform3f(p.U("uLightDir"), L.direction.x, L.direction.y, L.direction.z);
  glUniform3f(p.U("uLightColor"), L.color.r * L.intensity, L.color.g * L.intensity, L.color.b * L.intensity);
  glUniform3f(p.U("uAmbSky"), L.ambientSky.r, L.ambientSky.g, L.ambientSky.b);
  glUniform3f(p.U("uAmbGround"), L.ambientGround.r, L.ambientGround.g, L.ambientGround.b);
  glUniform1f(p.U("uShadowStrength"), L.shadowStrength);
  // The width of one shadow map texel in texture coordinates, 1/2048 for a map of 2048.
  glUniform1f(p.U("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
  glUniform1i(p.U("uShadows"), shadows ? 1 : 0);
  glUniformMatrix4fv(p.U("uShadowVP"), 1, GL_FALSE, &L.shadowViewProjection[0][0]);
}

constexpr int kSkyRows = 24;

// Rows of vertices from the bottom of the view to the top, each coloured by
// how far above the horizon its view direction points.
void DrawSky(GlBackend::State& s, const CameraPass& pass, const Matrix4x4& vp) {
  // Undoes projection and view, so that clip-space points can be taken back into the world.
  const Matrix4x4 inv = glm::inverse(vp);
  float verts[(kSkyRows + 1) * 2 * 5];
  float* out = verts;
  for (int r = 0; r <= kSkyRows; ++r) {
    const float y = -1.0f + 2.0f * float(r) / kSkyRows;
    for (float x : {-1.0f, 1.0f}) {
      // The same screen point on the near and far planes; the line between them, after dividing by
      // w, is the view direction. This holds for perspective and orthographic cameras alike.
      Vector4 a = inv * Vector4(x, y, -1.0f, 1.0f), b = inv * Vector4(x, y, 1.0f, 1.0f);
      Vector3 dir = glm::normalize(Vector3(b) / b.w - Vector3(a) / a.w);
      // The blend is already sqrt(0.08), about 0.28, at the horizon. It reaches the full top
      // colour where dir.y is 0.575 and the pure horizon colour at -0.05 and below.
      const float t = std::sqrt(std::clamp(dir.y * 1.6f + 0.08f, 0.0f, 1.0f));
      const Color c = Color::LerpUnclamped(pass.skyHorizon, pass.skyTop, t);
      *out++ = x;
      *out++ = y;
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
    }
  }
  glBindVertexArray(s.skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.skyVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(verts), verts, GL_STREAM_DRAW);
  // 24 rows have 25 edges of two vertices each, so the strip has 50.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, (kSkyRows + 1) * 2);
}

}  // namespace

// Renders one frame and copies it to the window's framebuffer. Uploads come first, then the shadow
// map, since the camera passes sample it, then the passes in order, the interface, the resolve and
// the upkeep. The GL state is shared between these steps, so each sets what it needs or relies on
// a restore noted below.
void GlBackend::Draw(const FrameData& frame) {
  State& s = *state_;
  // Counted up before anything is stamped, so frame 1 is the first and the 0 in a new GpuInstances
  // means never refreshed.
  ++s.frame;
  const Vector2Int size = glm::clamp(frame.targetSize, Vector2Int(1), Vector2Int(8192));
  EnsureTargets(s, size);
  // Every pass's batches into one instance buffer, each at its offset.
  {
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    const auto bytes = static_cast<GLsizeiptr>(frame.instanceCount * sizeof(InstanceData));
    if (bytes > s.instanceCapacity) s.instanceCapacity = std::max<GLsizeiptr>(bytes, s.instanceCapacity * 3 / 2);
    // Fresh storage each frame, never of zero size, so the attribute pointers have a buffer behind
    // them even when there are no instances. instanceCount must cover first + count of each batch
    // written below.
    glBufferData(GL_ARRAY_BUFFER, std::max<GLsizeiptr>(s.instanceCapacity, 64), nullptr, GL_STREAM_DRAW);
    for (const CameraPass& pass : frame.passes)
      for (const DrawBatch& b : pass.batches)
        if (!b.keptId)
          glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.first * sizeof(InstanceData)),
                          static_cast<GLsizeiptr>(b.count * sizeof(InstanceData)), b.data);
    // A second loop, because Refresh binds other buffers and the uploads above need the frame's
    // instance buffer to stay bound.
    for (const CameraPass& pass : frame.passes)
      for (const DrawBatch& b : pass.batches)
        if (b.keptId) Refresh(s, b);
  }

  // Shadow map from the casters of the first camera.
  const bool shadows = frame.light.shadows && !frame.shadowBatches.empty();
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glViewport(0, 0, s.shadowSize, s.shadowSize);
    glEnable(GL_DEPTH_TEST);
    // A clear obeys the depth mask, so writing must be on before the depth is cleared.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);   // the light's view is not mirrored
    glCullFace(GL_FRONT);  // back faces cast: no acne on lit faces
    glUseProgram(s.shadow.id);
    glUniformMatrix4fv(s.shadow.U("uShadowVP"), 1, GL_FALSE, &frame.light.shadowViewProjection[0][0]);
    for (const DrawBatch& b : frame.shadowBatches) {
      GpuMesh& g = MeshFor(s, *b.mesh);
      glBindVertexArray(g.vao);
      glUniformMatrix4fv(s.shadow.U("uModel"), 1, GL_FALSE, &b.model[0][0]);
      PointInstances(s, b);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
    // Culling back faces is the state the camera passes expect again.
    glCullFace(GL_BACK);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const CameraPass& pass : frame.passes) {
    const Matrix4x4 vp = pass.projection * pass.view;
    // The flags choose what survives from earlier passes: 0 and 1 paint over the colour, 2 keeps
    // it and clears only the depth, and other values keep both.
    switch (pass.clearFlags) {
      case 0: {  // sky gradient
        glClear(GL_DEPTH_BUFFER_BIT);
        // With the depth test off nothing is written to depth either, so the sky stays behind
        // whatever is drawn next.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(s.sky.id);
        DrawSky(s, pass, vp);
        break;
      }
      case 1:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case 2:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      default:
        break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the camera looks down +z with x to the right: a mirrored view
    glUseProgram(s.mesh.id);
    glUniformMatrix4fv(s.mesh.U("uViewProj"), 1, GL_FALSE, &vp[0][0]);
    SetLightUniforms(s.mesh, frame.light, shadows, s.shadowSize);
    glUniform1i(s.mesh.U("uTex"), 0);
    glUniform1i(s.mesh.U("uShadowMap"), 1);
    // The shadow map sits on unit 1 for the whole pass. Unit 0 must be active again afterwards, as
    // the material textures are bound and uploaded there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& b : pass.batches) {
      // Transparent batches test depth but do not write it, so they cannot hide one another. They
      // blend in the order given, so the batch list must already be sorted.
      if (b.transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      const Material& m = *b.material;
      glBindTexture(GL_TEXTURE_2D, TextureFor(s, m.mainTexture.get()));
      glUniform4f(s.mesh.U("uMatColor"), m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform1i(s.mesh.U("uUnlit"), m.unlit ? 1 : 0);
      glUniform1i(s.mesh.U("uVoxelEdges"), m.voxelEdges ? 1 : 0);
      // Shadows are received only if the map was drawn this frame and the material wants them.
      glUniform1i(s.mesh.U("uShadows"), shadows && m.receiveShadows ? 1 : 0);
      glUniformMatrix4fv(s.mesh.U("uModel"), 1, GL_FALSE, &b.model[0][0]);
      GpuMesh& g = MeshFor(s, *b.mesh);
      glBindVertexArray(g.vao);
      PointInstances(s, b);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
    // The last batch may have been transparent. Left off, the mask would stop the next pass from
    // clearing its depth.
    glDepthMask(GL_TRUE);

    // Particles, then 3D texts: blended, depth-tested, not depth-written.
    if (pass.particleCount + pass.textCount > 0) {
      s.billboardScratch.clear();
      // One run covers both kinds, so a pass's texts must follow its particles directly in
      // frame.billboards.
      const uint32_t end = pass.textFirst + pass.textCount;
      for (uint32_t i = pass.particleFirst; i < end; ++i) {
        const BillboardQuad& q = frame.billboards[i];
        // A uv rectangle of zeros marks a plain particle; other quads take their shape from the
        // font atlas.
        const bool glyph = q.uvRect != Vector4(0.0f);
        const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        const Vector2 uvs[4] = {
            {q.uvRect.x, q.uvRect.y}, {q.uvRect.x, q.uvRect.w}, {q.uvRect.z, q.uvRect.w}, {q.uvRect.z, q.uvRect.y}};
        BillboardVertex v[4];
        for (int k = 0; k < 4; ++k) {
          // The axes reach from the centre to the edges, so they are half the quad's width and
          // height.
          Vector3 p = q.center + q.axisX * corners[k].x + q.axisY * corners[k].y;
          v[k] = {{p.x, p.y, p.z},
                  {uvs[k].x, uvs[k].y},
                  {corners[k].x, corners[k].y},
                  {q.color.r, q.color.g, q.color.b, q.color.a},
                  {q.outlineColor.r, q.outlineColor.g, q.outlineColor.b, q.outlineColor.a},
                  {glyph ? 1.0f : 0.0f, q.outline, q.softness}};
        }
        // Two triangles share the diagonal from corner 0 to corner 2, six vertices a quad.
        s.billboardScratch.insert(s.billboardScratch.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
      }
      Stream(s.billboardVbo, s.billboardCapacity, s.billboardScratch.data(), s.billboardScratch.size());
      glUseProgram(s.billboard.id);
      glUniformMatrix4fv(s.billboard.U("uViewProj"), 1, GL_FALSE, &vp[0][0]);
      glUniform1i(s.billboard.U("uAtlas"), 0);
      if (frame.fontAtlas) {
        // One GPU copy serves whichever atlas the frame brings, so both its identity and its
        // version are compared.
        if (s.atlasSerial != frame.fontAtlas->serial() || s.atlas.version != frame.fontAtlas->version()) {
          UploadTexture(s.atlas, *frame.fontAtlas);
          s.atlasSerial = frame.fontAtlas->serial();
        }
        glBindTexture(GL_TEXTURE_2D, s.atlas.id);
      } else {
        glBindTexture(GL_TEXTURE_2D, s.white);
      }
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(s.billboardVao);
      if (pass.particleCount) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pass.particleCount * 6));
      // The offset is counted from the first particle: with particles from 10 and texts from 15,
      // the texts begin at vertex (15 - 10) * 6 = 30.
      if (pass.textCount)
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>((pass.textFirst - pass.particleFirst) * 6),
                     static_cast<GLsizei>(pass.textCount * 6));
      // Depth writing is turned back on for the next pass's clear.
      glDepthMask(GL_TRUE);
    }
  }

  // The interface over everything, in one draw.
  if (!frame.uiVertices.empty()) {
    Stream(s.uiVbo, s.uiCapacity, frame.uiVertices.data(), frame.uiVertices.size());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up on its own so the target stays opaque: half-clear over 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.ui.id);
    glUniform2f(s.ui.U("uTarget"), static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(s.ui.U("uAtlas"), 0);
    glUniform4f(s.ui.U("uOutlineColor"), 0.16f, 0.1f, 0.22f, 1.0f);
    if (frame.fontAtlas) {
      // Nothing is uploaded here if a billboard pass has already brought the atlas up to date this
      // frame.
      if (s.atlasSerial != frame.fontAtlas->serial() || s.atlas.version != frame.fontAtlas->version()) {
        UploadTexture(s.atlas, *frame.fontAtlas);
        s.atlasSerial = frame.fontAtlas->serial();
      }
      glBindTexture(GL_TEXTURE_2D, s.atlas.id);
    } else {
      glBindTexture(GL_TEXTURE_2D, s.white);
    }
    glBindVertexArray(s.uiVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.uiVertices.size()));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);

  // Resolve the samples, then scale the picture onto the window, keeping
  // its proportions.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo);
  // Resolving and scaling take two blits, because GL does not allow a multisampled source to be
  // resized while it is resolved.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Until a window size is set, the picture is shown at its own size.
  const Vector2Int present = presentSize_.x > 0 && presentSize_.y > 0 ? presentSize_ : size;
  // The smaller ratio fits both sides. A 1600 x 900 picture in a 1000 x 1000 window scales by
  // 0.625 to 1000 x 563 and starts at y = 218.
  const float scale = std::min(float(present.x) / float(size.x), float(present.y) / float(size.y));
  const int w = std::max(1, int(float(size.x) * scale + 0.5f)), h = std::max(1, int(float(size.y) * scale + 0.5f));
  const int x0 = (present.x - w) / 2, y0 = (present.y - h) / 2;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, present.x, present.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Blackens the whole window first, which leaves the bars beside or above the picture black.
  glClear(GL_COLOR_BUFFER_BIT);
  glBlitFramebuffer(0, 0, size.x, size.y, x0, y0, x0 + w, y0 + h, GL_COLOR_BUFFER_BIT,
                    w == size.x && h == size.y ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.drewFrame = true;

  // Free what has not been drawn for a while (levels change, effects end).
  if (s.frame % 120 == 0) {
    std::erase_if(s.meshes, [&](auto& kv) {
      if (s.frame - kv.second.lastUsed < kEvictAfter) return false;
      glDeleteVertexArrays(1, &kv.second.vao);
      glDeleteBuffers(1, &kv.second.vbo);
      glDeleteBuffers(1, &kv.second.ibo);
      return true;
    });
    std::erase_if(s.textures, [&](auto& kv) {
      if (s.frame - kv.second.lastUsed < kEvictAfter) return false;
      glDeleteTextures(1, &kv.second.id);
      return true;
    });
    std::erase_if(s.kept, [&](auto& kv) {
      if (s.frame - kv.second.lastUsed < kEvictAfter) return false;
      glDeleteBuffers(1, &kv.second.vbo);
      return true;
    });
  }
  // The first frame is checked even in a browser, so setup errors show early. The loop empties the
  // error queue, but only the first eight are logged, so a fault repeated each frame cannot flood
  // the log.
  if (s.frame == 1 || s.frame % kErrorReadEvery == 0)
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
      if (s.errorsLogged < 8) {
        ++s.errorsLogged;
        Log::Write("render", "OpenGL error " + std::to_string(e));
      }
}

// Writes the last drawn picture as a PNG at the render size, without the window's scaling or bars.
// Returns false with a reason in error if nothing has been drawn or the file cannot be written.
bool GlBackend::SaveScreenshot(const std::string& path, std::string& error) {
  State& s = *state_;
  if (!s.drewFrame) {
    error = "no frame has been drawn yet";
    return false;
  }
  const int w = s.targetSize.x, h = s.targetSize.y;
  s.readback.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Reads the resolved texture, since glReadPixels cannot read a multisampled target.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.readback.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up, PNG rows top-down; the picture is opaque.
  std::vector<uint8_t> rows(s.readback.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  // Row 0, the bottom one, goes last: with three rows, 0, 1 and 2 land at 2, 1 and 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(&rows[static_cast<size_t>(h - 1 - y) * stride], &s.readback[static_cast<size_t>(y) * stride], stride);
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  if (!stbi_write_png(path.c_str(), w, h, 4, rows.data(), static_cast<int>(stride))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
