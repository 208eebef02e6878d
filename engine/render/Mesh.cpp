/*
 * Keeps a mesh's derived data in step with its public arrays and builds the primitive shapes. The
 * arrays can be edited freely, so nothing notices a change until one of the methods here is
 * called; version_ then goes up to show that the contents differ. The Create functions fill the
 * arrays, winding triangles to face outwards, and finish with MarkChanged so that bounds and
 * version match the new vertices.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <numbers>

#include "engine/render/detail/Serial.h"

namespace engine {

Mesh::Mesh() : serial_(detail::NextSerial()) {}

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

// Resizes uv to one entry per vertex, so call it after the vertices are in place. Positions stay
// as they are, so only the version moves, not the bounds.
void Mesh::SetUniformUV(const Vector2& value) {
  uv.assign(vertices.size(), value);
  ++version_;
}

// Leaves the version alone; MarkChanged is the call that does both.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
  // lies away from it.
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

// Rebuilds smooth normals by summing the face normals around each vertex. Vertices stored
// separately at the same position are not merged, so a hard edge made that way stays hard.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0.0f));
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // A triangle with an index past the vertices is skipped whole, before anything is read through
    // it.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Left unnormalised on purpose of weight: its length is twice the triangle's area, so large
    // faces pull the shared normal more than small ones.
    Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) {
    float len = glm::length(n);
    // A vertex used by no triangle, or whose faces cancel out, has no direction to normalise and
    // gets straight up instead of a division by zero.
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
  ++version_;
}

namespace {

// Appends a quad a-b-c-d (counter-clockwise seen from outside by the
// right-hand rule) with one normal.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  // Taken before the insert, so the indices point at this quad's own four vertices: the second
  // quad of a cube has base 4 and uses 4, 5, 6 and 4, 6, 7.
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateCube(float size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  float h = size * 0.5f;
  // +X, -X, +Y, -Y, +Z, -Z
  AddQuad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  AddQuad(*m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  AddQuad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  AddQuad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  rings = std::max(rings, 3);
  segments = std::max(segments, 3);
  const float pi = std::numbers::pi_v<float>;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * pi;  // 0 at the top
    // Runs to segments inclusive: the last column repeats the first position with u = 1, so the
    // texture does not run backwards across the seam. The defaults of 12 rings and 16 segments
    // give 13 x 17 = 221 vertices.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 2.0f * pi;
      Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.emplace_back(u, 1.0f - v);
    }
  }
  auto idx = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = idx(r, s), b = idx(r + 1, s), c = idx(r + 1, s + 1), d = idx(r, s + 1);
      // Outward by the right-hand rule.
      m->triangles.insert(m->triangles.end(), {a, d, c, a, c, b});
    }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  float h = size * 0.5f;
  AddQuad(*m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
  m->MarkChanged();
  return m;
}

// Turns a side profile around the y axis: each profile point becomes a ring of vertices, and
// neighbouring rings are joined by quads.
std::shared_ptr<Mesh> Mesh::CreateDisc(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Disc";
  segments = std::max(segments, 8);
  const float pi = std::numbers::pi_v<float>;
  // A bevel of a few rings rounds the rim from the flat top down the side.
  const int bevelSteps = 4;
  // The height limit keeps the curve above the bottom edge and the radius limit leaves a flat top.
  // Radius 1 and height 0.5 give min(0.3, 0.2) = 0.2, so the rim starts to bend at 0.8.
  const float bevel = std::min(height * 0.6f, radius * 0.2f);
  struct RingPoint {
    float r, y;
    Vector2 n;  // normal in the (radial, up) plane
  };
  std::vector<RingPoint> profile;
  profile.push_back({0.0f, 0.0f, {0, 1}});
  for (int i = 0; i <= bevelSteps; ++i) {
    float a = (static_cast<float>(i) / bevelSteps) * pi * 0.5f;
    float r = radius - bevel + std::sin(a) * bevel;
    float y = -bevel + std::cos(a) * bevel;
    profile.push_back({r, y, {std::sin(a), std::cos(a)}});
  }
  profile.push_back({radius, -height, {1, 0}});
  profile.push_back({radius * 0.92f, -height, {0, -1}});

  const int cols = segments + 1;
  for (const RingPoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      float t = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * pi;
      float c = std::cos(t), sn = std::sin(t);
      m->vertices.emplace_back(c * p.r, p.y, sn * p.r);
      m->normals.push_back(glm::normalize(Vector3(c * p.n.x, p.n.y, sn * p.n.x)));
      m->uv.emplace_back(0.5f + 0.5f * c * p.r / radius, 0.5f + 0.5f * sn * p.r / radius);
    }
  for (size_t ring = 0; ring + 1 < profile.size(); ++ring)
    for (int s = 0; s < segments; ++s) {
      auto a = static_cast<uint32_t>(ring * cols + s), b = a + 1;
      auto c = static_cast<uint32_t>((ring + 1) * cols + s), d = c + 1;
      // The profile runs from the centre outwards and down: outward faces
      // wind a, b, d / a, d, c by the right-hand rule.
      m->triangles.insert(m->triangles.end(), {a, b, d, a, d, c});
    }
  m->MarkChanged();
  return m;
}

}  // namespace engine
