// The interface's per-frame work on a HUD-sized tree: the layout pass and
// a hit test, each against the plain way of getting the same answer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Panels of buttons with an icon and a label each; every third panel lays
// its buttons out in a row.
struct Hud {
  Runtime rt;
  std::shared_ptr<EventSystem> es = EventSystem::Install(rt);
  Canvas* canvas = nullptr;
  std::vector<RectTransform*> rects;  // depth-first order

  explicit Hud(int elements) {
    SceneObject& root = rt.scene().CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    canvas = &root.AddComponent<Canvas>();
    es->SetScreenSize(1080, 2340);
    int made = 0;
    for (int p = 0; made < elements; ++p) {
      RectTransform& panel = Add(root, {0.05f, 0.1f * float(p % 9)}, {0.95f, 0.1f * float(p % 9) + 0.09f});
      panel.gameObject().AddComponent<CanvasGroup>();
      if (p % 3 == 0) panel.gameObject().AddComponent<HorizontalLayoutGroup>().spacing = 10;
      ++made;
      for (int b = 0; b < 4 && made < elements; ++b) {
        RectTransform& button = Add(panel.gameObject(), {0.25f * float(b), 0}, {0.25f * float(b) + 0.2f, 1});
        button.gameObject().AddComponent<Image>();
        button.gameObject().AddComponent<Button>();
        RectTransform& icon = Add(button.gameObject(), {0.1f, 0.3f}, {0.4f, 0.9f});
        icon.gameObject().AddComponent<Image>().raycastTarget = false;
        RectTransform& label = Add(button.gameObject(), {0.5f, 0.1f}, {0.9f, 0.9f});
        label.gameObject().AddComponent<Text>().text = "120";
        made += 3;
      }
    }
    canvas->UpdateLayout();
  }

  RectTransform& Add(SceneObject& parent, Vector2 lo, Vector2 hi) {
    SceneObject& obj = rt.scene().CreateObject("e", &parent.transform());
    auto& r = obj.AddComponent<RectTransform>();
    r.anchorMin = lo;
    r.anchorMax = hi;
    r.sizeDelta = Vector2(0.0f);
    rects.push_back(&r);
    return r;
  }
};

void BM_CanvasLayout(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  long allocations = 0;
  for (auto _ : state) {
    const uint64_t before = engine::bench::AllocationCount();
    hud.canvas->UpdateLayout();
    allocations += engine::bench::AllocationCount() - before;
    benchmark::DoNotOptimize(hud.canvas->drawList().data());
  }
  state.counters["elements"] = double(hud.rects.size());
  state.counters["allocs/pass"] = double(allocations) / double(state.iterations());
}

// The same screen rectangles asked of every element on its own.
void BM_CanvasLayoutReference(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  long allocations = 0;
  for (auto _ : state) {
    const uint64_t before = engine::bench::AllocationCount();
    for (RectTransform* r : hud.rects) benchmark::DoNotOptimize(r->GetWorldCorners());
    allocations += engine::bench::AllocationCount() - before;
  }
  state.counters["elements"] = double(hud.rects.size());
  state.counters["allocs/pass"] = double(allocations) / double(state.iterations());
}

// A point in the margin that no element covers: both searches go through
// everything. Raycast lays the canvas out first, as it always does.
const Vector2 kMiss{10, 2300};

void BM_Raycast(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(hud.es->Raycast(kMiss));
}

// Topmost element under the point by testing every rectangle from the last drawn back.
void BM_RaycastReference(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RectTransform* hit = nullptr;
    for (auto it = hud.rects.rbegin(); it != hud.rects.rend() && !hit; ++it) {
      auto* g = (*it)->GetComponent<Graphic>();
      if (g && g->raycastTarget && CanvasGroup::Resolve((*it)->gameObject()).blocksRaycasts &&
          (*it)->ContainsScreenPoint(kMiss))
        hit = *it;
    }
    benchmark::DoNotOptimize(hit);
  }
}

BENCHMARK(BM_CanvasLayout)->Arg(100)->Arg(400);
BENCHMARK(BM_CanvasLayoutReference)->Arg(100)->Arg(400);
BENCHMARK(BM_Raycast)->Arg(100)->Arg(400);
BENCHMARK(BM_RaycastReference)->Arg(100)->Arg(400);

}  // namespace
}  // namespace engine
