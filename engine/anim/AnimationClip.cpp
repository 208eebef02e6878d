#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

using P = AnimationClip::Property;
constexpr int kPropertyCount = static_cast<int>(P::GraphicAlpha) + 1;

// The values of one object gathered from all its tracks, written together
// so that a rotation is built once from all three angles.
// Left uninitialised until taken: only the `set` mask says what is valid.
struct Pending {
  SceneObject* obj;
  uint32_t set;
  float value[kPropertyCount];

  bool Has(P p) const { return set & (1u << static_cast<int>(p)); }
  void Set(P p, float v) {
    value[static_cast<int>(p)] = v;
    set |= 1u << static_cast<int>(p);
  }
  float Get(P p) const { return value[static_cast<int>(p)]; }
  bool Any(P a, P b, P c) const { return Has(a) || Has(b) || Has(c); }
};

Vector3 Merge(const Pending& p, Vector3 current, P x, P y, P z) {
  if (p.Has(x)) current.x = p.Get(x);
  if (p.Has(y)) current.y = p.Get(y);
  if (p.Has(z)) current.z = p.Get(z);
  return current;
}

void Apply(const Pending& p) {
  Transform& t = p.obj->transform();
  if (p.Any(P::LocalPositionX, P::LocalPositionY, P::LocalPositionZ))
    t.SetLocalPosition(Merge(p, t.localPosition(), P::LocalPositionX, P::LocalPositionY, P::LocalPositionZ));
  if (p.Any(P::LocalEulerX, P::LocalEulerY, P::LocalEulerZ)) {
    // Reading angles back from the rotation is only needed for axes the
    // clip leaves alone.
    Vector3 current(0.0f);
    if (!(p.Has(P::LocalEulerX) && p.Has(P::LocalEulerY) && p.Has(P::LocalEulerZ))) current = t.localEulerAngles();
    t.SetLocalEulerAngles(Merge(p, current, P::LocalEulerX, P::LocalEulerY, P::LocalEulerZ));
  }
  if (p.Any(P::LocalScaleX, P::LocalScaleY, P::LocalScaleZ))
    t.SetLocalScale(Merge(p, t.localScale(), P::LocalScaleX, P::LocalScaleY, P::LocalScaleZ));
  if (p.Has(P::GroupAlpha))
    if (auto* g = p.obj->GetComponent<CanvasGroup>()) g->alpha = p.Get(P::GroupAlpha);
  if (p.Has(P::AnchoredPositionX) || p.Has(P::AnchoredPositionY) || p.Has(P::SizeDeltaX) || p.Has(P::SizeDeltaY)) {
    if (auto* rt = p.obj->GetComponent<RectTransform>()) {
      if (p.Has(P::AnchoredPositionX)) rt->anchoredPosition.x = p.Get(P::AnchoredPositionX);
      if (p.Has(P::AnchoredPositionY)) rt->anchoredPosition.y = p.Get(P::AnchoredPositionY);
      if (p.Has(P::SizeDeltaX)) rt->sizeDelta.x = p.Get(P::SizeDeltaX);
      if (p.Has(P::SizeDeltaY)) rt->sizeDelta.y = p.Get(P::SizeDeltaY);
    }
  }
  if (p.Has(P::GraphicAlpha))
    if (auto* g = p.obj->GetComponent<Graphic>()) g->color.a = p.Get(P::GraphicAlpha);
}

}  // namespace

void AnimationClip::AddTrack(std::string path, Property property, AnimationCurve curve) {
  tracks.push_back({std::move(path), property, std::move(curve)});
}

float AnimationClip::length() const {
  float end = 0.0f;
  for (const Track& t : tracks)
    if (!t.curve.keys().empty()) end = std::max(end, t.curve.keys().back().time);
  return end;
}

SceneObject* AnimationClip::FindPath(SceneObject& root, const std::string& path) {
  SceneObject* at = &root;
  std::string_view rest = path;
  while (at && !rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty()) continue;  // tolerate "a//b" and a trailing slash
    SceneObject* next = nullptr;
    for (Transform* child : at->transform().children())
      if (child->gameObject().name == part) {
        next = &child->gameObject();
        break;
      }
    at = next;
  }
  return at;
}

void AnimationClip::SampleAnimation(SceneObject& target, float time) const {
  // A time that is not a number would poison every property it reaches.
  if (!std::isfinite(time)) time = 0.0f;
  // Clips drive a handful of objects: keep them on the stack.
  constexpr size_t kInline = 8;
  Pending inlinePending[kInline];
  size_t inlineCount = 0;
  std::vector<Pending> more;
  auto slotFor = [&](SceneObject* obj) -> Pending& {
    for (size_t i = 0; i < inlineCount; ++i)
      if (inlinePending[i].obj == obj) return inlinePending[i];
    for (Pending& p : more)
      if (p.obj == obj) return p;
    Pending& p = inlineCount < kInline ? inlinePending[inlineCount++] : more.emplace_back();
    p.obj = obj;
    p.set = 0;
    return p;
  };
  // Tracks of one path usually follow each other; look up each path once.
  const std::string* lastPath = nullptr;
  SceneObject* lastObj = nullptr;
  for (const Track& track : tracks) {
    if (track.curve.keys().empty()) continue;
    SceneObject* obj;
    if (lastPath && *lastPath == track.path) {
      obj = lastObj;
    } else {
      obj = FindPath(target, track.path);
      lastPath = &track.path;
      lastObj = obj;
    }
    if (!obj) continue;
    slotFor(obj).Set(track.property, track.curve.Evaluate(time));
  }
  for (size_t i = 0; i < inlineCount; ++i) Apply(inlinePending[i]);
  for (const Pending& p : more) Apply(p);
}

}  // namespace engine
