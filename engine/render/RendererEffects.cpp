// Particles and 3D texts of a camera pass.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/detail/RenderScratch.h"

namespace engine {

namespace {
// Outline width of glyphs, in distance-field units (0.5 is the glyph edge).
constexpr float kGlyphOutline = 0.17f;
}  // namespace

// Appends one camera-facing quad per visible particle to the shared billboard array and records
// the range as a first index and a count. PreparePass calls this before PrepareTexts, so the two
// ranges do not mix.
void Renderer::PrepareParticles(Camera& camera, CameraPass& pass) {
  const Quaternion rot = camera.transform().rotation();
  const Vector3 right = rot * Vector3(1, 0, 0);
  const Vector3 up = rot * Vector3(0, 1, 0);
  pass.particleFirst = static_cast<uint32_t>(frame_.billboards.size());
  for (ParticleSystem* ps : particleSystems_) {
    if (ps->renderMode != ParticleSystem::RenderMode::Billboard || ps->particles().empty()) continue;
    if (!(camera.cullingMask & (1u << (ps->gameObject().layer() & 31)))) continue;
    const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
    const Matrix4x4& parent = ps->transform().localToWorldMatrix();
    const Color tint = ps->material ? ps->material->color : Color::White();
    for (const Particle& p : ps->particles()) {
      BillboardQuad q;
      // The w of 1 lets the emitter's translation apply. Only the centre is transformed, so the
      // emitter's scale spreads local particles apart without enlarging the dots.
      q.center = local ? Vector3(parent * Vector4(p.position, 1.0f)) : p.position;
      const float half = ps->SizeAt(p) * 0.5f;
      const float a = glm::radians(p.rotation);
      const float c = std::cos(a), s = std::sin(a);
      // Turns the camera's axes within the screen plane. At 90 degrees axisX points along up and
      // axisY along minus right. Both are half lengths, measured from the centre.
      q.axisX = (right * c + up * s) * half;
      q.axisY = (up * c - right * s) * half;
      Color k = ps->ColorAt(p);
      q.color = {k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a};
      frame_.billboards.push_back(q);
    }
  }
  pass.particleCount = static_cast<uint32_t>(frame_.billboards.size()) - pass.particleFirst;
  // Added per pass, so a particle drawn by two cameras counts twice.
  stats_.particles += static_cast<int>(pass.particleCount);
}

void Renderer::PrepareTexts(Camera& camera, CameraPass& pass) {
  pass.textFirst = static_cast<uint32_t>(frame_.billboards.size());
  if (!textMeshes_.empty()) {
    // Asked for only when a text is registered, as this call may load the fonts.
    FontAtlas& atlas = fonts();
    const Quaternion camRot = camera.transform().rotation();
    for (TextMesh* t : textMeshes_) {
      if (t->text.empty() || t->color.a <= 0.0f) continue;
      if (!(camera.cullingMask & (1u << (t->gameObject().layer() & 31)))) continue;
      const float fontSize = FontAtlas::kBakeSize;
      detail::LayoutText(atlas, t->text, fontSize, Vector2(0.0f), t->anchor, false, 1.0f, scratch_->glyphs);
      // Scales baked pixels so that one line is characterSize high: a size of 0.5 with a line
      // height of 50 gives 0.01 units per pixel. The lower bound avoids division by zero.
      const float worldPerPixel = t->characterSize / std::max(1e-3f, atlas.LineHeight(fontSize));
      const Quaternion rot = t->faceCamera ? camRot : t->transform().rotation();
      const Vector3 right = rot * Vector3(1, 0, 0) * worldPerPixel;
      const Vector3 up = rot * Vector3(0, 1, 0) * worldPerPixel;
      const Vector3 origin = t->transform().position();
      for (const detail::PlacedGlyph& g : scratch_->glyphs) {
        BillboardQuad q;
        Vector2 mid = g.position + g.size * 0.5f;
        // The layout is in pixels around the text's origin, and right and up already carry the
        // scale, so this places the glyph's middle in world space.
        q.center = origin + right * mid.x + up * mid.y;
        q.axisX = right * (g.size.x * 0.5f);
        q.axisY = up * (g.size.y * 0.5f);
        q.uvRect = g.glyph->uv;
        q.color = t->color;
        q.outline = t->outline ? kGlyphOutline : 0.0f;
        // The outline's alpha is multiplied by the text's so both fade together: 0.8 at a text
        // alpha of 0.5 gives 0.4.
        q.outlineColor = {t->outlineColor.r, t->outlineColor.g, t->outlineColor.b, t->outlineColor.a * t->color.a};
        frame_.billboards.push_back(q);
      }
    }
  }
  pass.textCount = static_cast<uint32_t>(frame_.billboards.size()) - pass.textFirst;
  stats_.textGlyphs += static_cast<int>(pass.textCount);
}

}  // namespace engine
