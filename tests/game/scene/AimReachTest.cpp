// Every part of every animal can be aimed at with the slingshot while the
// handle stays in the bottom third of the screen and off the target: for
// each animal, at each step the swipe turns the view to, every voxel the
// camera sees is the first one the aim ray of some handle place meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/shooting/AutoRotator.h"
#include "game/shooting/SwipeToRotate.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector3Int;

// The first voxel of one model along a ray, walked cell by cell through
// the grid: the cubes the aim ray's physics query meets.
struct ModelCells {
  Vector3 origin;  // minimum corner of cell (0, 0, 0)
  float size = 0.1f;
  Vector3Int grid{0};
  std::vector<uint8_t> occupied;

  int Id(const Vector3Int& c) const { return c.x + grid.x * (c.z + grid.z * c.y); }
  Vector3 Centre(int id) const {
    const Vector3Int c(id % grid.x, id / (grid.x * grid.z), (id / grid.x) % grid.z);
    return origin + (Vector3(c) + 0.5f) * size;
  }

  // The cell id of the first voxel within `length`, or -1; `middle` is the
  // distance half way through it along the ray.
  int Cast(const Vector3& from, const Vector3& direction, float length, float* middle = nullptr) const {
    const Vector3 d = glm::normalize(direction);
    const Vector3 lo = origin, hi = origin + Vector3(grid) * size;
    float t0 = 0.0f, t1 = length;
    for (int a = 0; a < 3; ++a) {
      if (std::abs(d[a]) < 1e-9f) {
        if (from[a] < lo[a] || from[a] > hi[a]) return -1;
        continue;
      }
      float n = (lo[a] - from[a]) / d[a], f = (hi[a] - from[a]) / d[a];
      if (n > f) std::swap(n, f);
      t0 = std::max(t0, n);
      t1 = std::min(t1, f);
    }
    if (t0 > t1) return -1;
    const Vector3 p = from + d * (t0 + 1e-5f);
    Vector3Int c = glm::clamp(Vector3Int(glm::floor((p - origin) / size)), Vector3Int(0), grid - 1);
    Vector3Int step;
    Vector3 next, delta;
    for (int a = 0; a < 3; ++a) {
      step[a] = d[a] > 0 ? 1 : -1;
      delta[a] = std::abs(d[a]) < 1e-9f ? 1e30f : size / std::abs(d[a]);
      const float boundary = origin[a] + (c[a] + (d[a] > 0 ? 1 : 0)) * size;
      next[a] = std::abs(d[a]) < 1e-9f ? 1e30f : (boundary - from[a]) / d[a];
    }
    float t = t0;
    for (;;) {
      if (occupied[size_t(Id(c))]) {
        if (middle) *middle = (t + std::min({next.x, next.y, next.z})) * 0.5f;
        return Id(c);
      }
      const int a = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
      if (next[a] > t1) return -1;
      t = next[a];
      c[a] += step[a];
      if (c[a] < 0 || c[a] >= grid[a]) return -1;
      next[a] += delta[a];
    }
  }
};

struct AimReach : test::GameSceneFixture {
  UIDrag* aim = nullptr;
  engine::Camera* camera = nullptr;
  Vector2 screen{540.0f, 960.0f};
  Vector2 anchorScreen{0.0f};
  Vector3 anchorWorld{0.0f};
  float handleRadiusPx = 0.0f;

  void SetUp() override {
    GameSceneFixture::SetUp();
    // The first level's model stands and the aim panel is up; its aiming
    // demonstration, which pulls the handle itself, is over.
    ASSERT_TRUE(OpenWithTheViewStill());
    ASSERT_TRUE(PassTutorial());
    aim = scene.aim;
    // The model's reach alone: the birds and the sky behind them are another test's.
    aim->RaycastMask = engine::LayerBit(scene.layers.Static);
    aim->SkyMask = 0;
    camera = scene.camera;
    auto* anchorRect = aim->ParentGo->gameObject().GetComponent<engine::RectTransform>();
    anchorScreen = anchorRect->screenRect().center();
    anchorWorld = aim->ParentGo->position();
    handleRadiusPx = aim->GetComponent<engine::RectTransform>()->screenRect().width * 0.5f;
  }

  // The handle's scene point with its centre at a screen pixel; the canvas
  // is laid out in screen pixels.
  Vector3 HandleWorld(const Vector2& px) const { return anchorWorld + Vector3(px - anchorScreen, 0.0f); }

  // The aim ray of a handle at `px`, as the slingshot computes it.
  void AimRay(const Vector2& px, Vector3& from, Vector3& toward, float& length) const {
    const Vector3 launch = aim->ConvertPos(HandleWorld(px));
    const Vector3 anchor = aim->ConvertPos(anchorWorld);
    from = aim->AimRayOrigin();
    toward = aim->CalculateTarget(launch, anchor) - from;
    length = aim->AimRayLength(launch);
  }

  // Where on screen the aim ray crosses the depth of `target`.
  Vector2 AimAtDepthOf(const Vector2& px, const Vector3& target) const {
    Vector3 from, toward;
    float length;
    AimRay(px, from, toward, length);
    const float dF = camera->WorldToScreenPoint(from).z, dP = camera->WorldToScreenPoint(from + toward).z;
    const float dT = camera->WorldToScreenPoint(target).z;
    const float s = std::abs(dP - dF) < 1e-6f ? 1.0f : (dT - dF) / (dP - dF);
    return Vector2(camera->WorldToScreenPoint(from + toward * s));
  }

  // The handle place whose aim ray passes through `target` (Newton steps on
  // the nearly linear map from handle to aim); false when none is found.
  bool SolveHandle(const Vector3& target, Vector2& px) const {
    const Vector2 goal(camera->WorldToScreenPoint(target));
    px = anchorScreen;
    for (int i = 0; i < 8; ++i) {
      const Vector2 e = AimAtDepthOf(px, target) - goal;
      if (glm::length(e) < 0.05f) return true;
      const Vector2 ex = AimAtDepthOf(px + Vector2(1, 0), target) - goal - e;
      const Vector2 ey = AimAtDepthOf(px + Vector2(0, 1), target) - goal - e;
      const float det = ex.x * ey.y - ey.x * ex.y;
      if (std::abs(det) < 1e-9f) return false;
      px -= Vector2(ey.y * e.x - ey.x * e.y, -ex.y * e.x + ex.x * e.y) / det;
    }
    return glm::length(AimAtDepthOf(px, target) - goal) < 0.5f;
  }

  bool InBottomThird(const Vector2& px) const {
    return px.x >= 0.0f && px.x <= screen.x && px.y >= 0.0f && px.y <= screen.y / 3.0f;
  }
};

TEST_F(AimReach, EveryVisibleVoxelOfEveryAnimalIsReachableFromTheBottomThird) {
  ObjectConstructor& oc = *scene.constructor;
  const SOVoxelDatabaseIndexes& db = *oc.voxelDatabase;
  ModelCells cells;
  cells.size = db.voxelSize;
  cells.grid = db.VoxelGridSize;
  cells.origin = oc.offset - Vector3(db.voxelSize * 0.5f);
  ASSERT_EQ(glm::distance(HandleWorld(anchorScreen), aim->transform().position()), 0.0f) << "the handle rests";

  // The walk through the grid finds what the slingshot's own ray test finds,
  // on the animal the first level built.
  {
    cells.occupied.assign(size_t(cells.grid.x) * cells.grid.y * cells.grid.z, 0);
    for (int id : oc.CurrentModelVoxelsIds) cells.occupied[size_t(id)] = 1;
    int agree = 0, tried = 0;
    for (float y = 4.0f; y <= screen.y / 3.0f; y += 24.0f)
      for (float x = 4.0f; x <= screen.x; x += 24.0f) {
        Vector3 from, toward;
        float length;
        AimRay({x, y}, from, toward, length);
        const int walked = cells.Cast(from, toward, length);
        const Vector3 hit = aim->CalculateTargetPositionWithSphereCast(from, from + toward, length);
        const bool physicsHit = aim->Hitted;
        ++tried;
        if (walked < 0) {
          agree += !physicsHit;
        } else if (physicsHit) {
          agree += glm::distance(hit, cells.Centre(walked)) <= cells.size * 0.9f;
        }
      }
    ASSERT_GT(tried, 200);
    EXPECT_GE(agree, tried * 98 / 100) << "the walk and the physics query disagree";
  }

  const int turns = 360 / std::max(1, scene.swipe->RotateEvery);
  std::string summary;
  for (size_t m = 0; m < db.AllModelsVoxels.size(); ++m) {
    const VoxelData& model = *db.AllModelsVoxels[m];
    cells.occupied.assign(size_t(cells.grid.x) * cells.grid.y * cells.grid.z, 0);
    Vector3 lo(1e9f), hi(-1e9f);
    for (uint16_t id : model.ModelVoxels) {
      cells.occupied[id] = 1;
      lo = glm::min(lo, cells.Centre(id) - cells.size * 0.5f);
      hi = glm::max(hi, cells.Centre(id) + cells.size * 0.5f);
    }
    int worstMisses = 0, visibleTotal = 0;
    float lowestHandle = 1e9f, highestHandle = -1e9f;
    for (int turn = 0; turn < turns; ++turn) {
      scene.modelTurner->SetLocalRotation(
          engine::QuaternionFromEuler({0.0f, float(turn * scene.swipe->RotateEvery), 0.0f}));
      // The model's box on screen, then a camera ray every 3 pixels in it.
      Vector2 sLo(1e9f), sHi(-1e9f);
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const Vector2 s(camera->WorldToScreenPoint(p));
        sLo = glm::min(sLo, s);
        sHi = glm::max(sHi, s);
      }
      sLo = glm::max(sLo, Vector2(0.0f));
      sHi = glm::min(sHi, screen);
      // A voxel seen only along a line thinner than a pixel (past the edge
      // of the voxel in front) is no place to aim at: each point counts
      // when the camera sees the voxel a third of a pixel around it too.
      auto seenAround = [&](const Vector2& at, int id) {
        for (const Vector2 d :
             {Vector2(-0.33f, -0.33f), Vector2(0.33f, -0.33f), Vector2(-0.33f, 0.33f), Vector2(0.33f, 0.33f)}) {
          const engine::Ray ray = camera->ScreenPointToRay(at + d);
          if (cells.Cast(ray.origin, ray.direction, 100.0f) != id) return false;
        }
        return true;
      };
      std::unordered_map<int, std::vector<Vector3>> seen;  // voxel -> points of it the camera sees
      for (float y = sLo.y; y <= sHi.y; y += 3.0f)
        for (float x = sLo.x; x <= sHi.x; x += 3.0f) {
          const engine::Ray ray = camera->ScreenPointToRay({x, y});
          float middle = 0.0f;
          const int id = cells.Cast(ray.origin, ray.direction, 100.0f, &middle);
          if (id < 0) continue;
          auto found = seen.find(id);
          if (found != seen.end() && found->second.size() >= 6) continue;
          if (!seenAround({x, y}, id)) continue;
          std::vector<Vector3>& points = seen[id];
          // Half way through the voxel along the line of sight.
          points.push_back(ray.origin + glm::normalize(ray.direction) * middle);
        }
      int misses = 0;
      for (const auto& [id, points] : seen) {
        bool reached = false;
        for (const Vector3& target : points) {
          Vector2 px;
          if (!SolveHandle(target, px) || !InBottomThird(px)) continue;
          // Off the target: the handle does not cover what it aims at.
          if (glm::distance(px, Vector2(camera->WorldToScreenPoint(target))) <= handleRadiusPx) continue;
          Vector3 from, toward;
          float length;
          AimRay(px, from, toward, length);
          if (cells.Cast(from, toward, length) != id) continue;
          reached = true;
          lowestHandle = std::min(lowestHandle, px.y);
          highestHandle = std::max(highestHandle, px.y);
          break;
        }
        misses += !reached;
      }
      visibleTotal += int(seen.size());
      worstMisses = std::max(worstMisses, misses);
      EXPECT_EQ(misses, 0) << "model " << m << " turn " << turn << ": " << misses << " of " << seen.size()
                           << " visible voxels out of reach";
    }
    char line[160];
    const std::string name = m < resources.looks->modelNames.size() ? resources.looks->modelNames[m] : "";
    std::snprintf(line, sizeof line,
                  "model %2zu %-9s: %zu voxels, %d seen over %d turns, worst turn misses %d, handle y %.0f..%.0f\n", m,
                  name.c_str(), model.ModelVoxels.size(), visibleTotal, turns, worstMisses, lowestHandle,
                  highestHandle);
    summary += line;
  }
  std::printf("%s", summary.c_str());
}

}  // namespace
}  // namespace kestrabo
