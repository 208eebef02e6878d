// Sampling a panel's clip every frame against writing the same curves by hand.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

using P = AnimationClip::Property;

// Both benchmarks build this same scene. Members initialise in the order written, so rt must stay
// first, and each object must follow the parent whose transform it is given.
struct PanelClip {
  Runtime rt;
  SceneObject& panel = rt.scene().CreateObject("panel");
  SceneObject& frame = rt.scene().CreateObject("frame", &panel.transform());
  SceneObject& icon = rt.scene().CreateObject("icon", &frame.transform());
  CanvasGroup& group = frame.AddComponent<CanvasGroup>();
  AnimationClip clip;

  // The order of these calls matters: the reference reads the tracks by index, writing 0 and 1 to
  // the panel's scale, 2 to the group's alpha, and 3 and 4 to the icon.
  PanelClip() {
    clip.AddTrack("", P::LocalScaleX, AnimationCurve::EaseInOut(0, 0, 0.5f, 1));
    clip.AddTrack("", P::LocalScaleY, AnimationCurve::EaseInOut(0, 0, 0.5f, 1));
    clip.AddTrack("frame", P::GroupAlpha, AnimationCurve::Linear(0, 0, 0.3f, 1));
    clip.AddTrack("frame/icon", P::LocalPositionY, AnimationCurve::EaseInOut(0, -200, 0.5f, 0));
    clip.AddTrack("frame/icon", P::LocalEulerZ, AnimationCurve::Linear(0, -30, 0.5f, 0));
  }
};

void BM_SampleClip(benchmark::State& state) {
  PanelClip p;
  float t = 0.0f;
  for (auto _ : state) {
    p.clip.SampleAnimation(p.panel, t);
    // The test looks at the time just sampled, so each pass takes one sample beyond 0.5, past the
    // last key of the curves, before it starts again at 0.
    t = t > 0.5f ? 0.0f : t + 1.0f / 60.0f;
  }
  benchmark::DoNotOptimize(p.icon.transform().localPosition());
}

void BM_SampleClipReference(benchmark::State& state) {
  PanelClip p;
  const auto& tr = p.clip.tracks;
  float t = 0.0f;
  for (auto _ : state) {
    Transform& pt = p.panel.transform();
    // No track drives z, so the current value is written back with the two sampled ones.
    pt.SetLocalScale({tr[0].curve.Evaluate(t), tr[1].curve.Evaluate(t), pt.localScale().z});
    p.group.alpha = tr[2].curve.Evaluate(t);
    Transform& it = p.icon.transform();
    Vector3 pos = it.localPosition();
    pos.y = tr[3].curve.Evaluate(t);
    it.SetLocalPosition(pos);
    // The angles are read first so that x and y survive when only z is replaced.
    Vector3 e = it.localEulerAngles();
    e.z = tr[4].curve.Evaluate(t);
    it.SetLocalEulerAngles(e);
    t = t > 0.5f ? 0.0f : t + 1.0f / 60.0f;
  }
  benchmark::DoNotOptimize(p.icon.transform().localPosition());
}

BENCHMARK(BM_SampleClip);
BENCHMARK(BM_SampleClipReference);

}  // namespace
}  // namespace engine
