#pragma once
// A shooting range in a headless runtime with every service the game
// attaches (null renderer and audio, the physics world, the event system,
// an in-memory preference store), around a small wall of voxels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/FloodFill3d.h"
#include "game/economy/ProjCounter.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/scene/RangeDriver.h"
#include "game/scene/ShootingRange.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ProjectileController.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelData.h"
#include "game/voxels/VoxelGrid.h"

namespace kestrabo::test {

// A grid of 16 x 12 x 8 cells of 0.1, and a wall on it: 11 wide, 10 high
// and 2 deep, standing on the floor in the middle. (An odd width puts the
// middle of the wall inside a column of voxels rather than on a seam.)
inline std::shared_ptr<SOVoxelDatabaseIndexes> WallDatabase() {
  auto db = std::make_shared<SOVoxelDatabaseIndexes>();
  db->VoxelGridSize = {16, 12, 8};
  db->voxelSize = 0.1f;
  std::vector<uint16_t> ids, us, vs;
  for (int y = 0; y < 10; ++y)
    for (int z = 3; z < 5; ++z)
      for (int x = 2; x < 13; ++x) {
        ids.push_back(static_cast<uint16_t>(VoxelCellId(db->VoxelGridSize, {x, y, z})));
        us.push_back(20);
        vs.push_back(5000);
      }
  db->AllModelsVoxels.push_back(std::make_shared<VoxelData>(std::move(ids), std::move(us), std::move(vs), nullptr));
  return db;
}

struct RangeFixture {
  using Range = ShootingRange;

  explicit RangeFixture(Range::Options options = Options()) {
    events = engine::EventSystem::Install(runtime);
    audio = engine::AudioSystem::Install(runtime);
    renderer = engine::Renderer::Install(runtime);
    runtime.SetPrefs(engine::PlayerPrefs::OpenInMemory());
    range = Range::Build(runtime.scene(), options);
    GiveEveryPoolItsOwnClip();
    runtime.Step();
  }

  static Range::Options Options() {
    Range::Options o;
    o.database = WallDatabase();
    o.runShotCycles = false;
    return o;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step();
  }
  // Steps until `done` holds; false when it has not after maxFrames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      runtime.Step();
    }
    return done();
  }
  // The model stands, and physics is stepped.
  void BuildModel() {
    StepUntil([&] { return range.driver->modelReady; });
    range.destroyManager->TurnOnSim(true);
  }

  // Aims the trajectory from `from` at `to` as the aiming input does.
  void Aim(const engine::Vector3& from, const engine::Vector3& to) {
    range.trajectory->From = from;
    range.trajectory->To->SetPosition(to);
    range.trajectory->CalculateResultVelocity();
  }
  // A point in front of the wall's middle, and one on its face.
  engine::Vector3 WallFront() const { return {0.0f, 0.5f, -0.2f}; }
  engine::Vector3 Muzzle() const { return {0.0f, 0.55f, -2.0f}; }

  std::vector<ProjectileController*> Projectiles() {
    std::vector<ProjectileController*> out;
    for (const auto& obj : runtime.scene().objects())
      if (auto* p = obj->GetComponent<ProjectileController>(); p && !obj->destroyPending()) out.push_back(p);
    return out;
  }
  // Sound players started with the clip of the named pool (each pool has its own).
  int Playing(const std::string& clipName) {
    int n = 0;
    for (const auto& obj : runtime.scene().objects())
      if (auto* c = obj->GetComponent<AudioSourceController>();
          c && c->myAudioSource && c->myAudioSource->playingClip() && c->myAudioSource->playingClip()->name == clipName)
        ++n;
    return n;
  }

  ShootingManager& shooting() const { return *range.shooting; }
  UIDrag& aim() const { return *range.aim; }
  UIPowerUpShower& Gun(ProjectileType kind) const { return *range.Gun(kind); }
  // Takes a gun in hand with `shots` shots (its counter activated).
  UIPowerUpShower& Hold(ProjectileType kind, int shots) {
    UIPowerUpShower& gun = Gun(kind);
    gun.projCounter->Activated = true;
    gun.projCounter->Count = shots;
    shooting().SwitchGun(&gun);
    return gun;
  }
  // One shot cycle on the shooting manager, as the game loop runs it.
  engine::RoutineHandle StartShotCycle() { return shooting().StartRoutine(shooting().ProcessShootingProjectile()); }

  engine::Runtime runtime{engine::Runtime::Options{.seed = 7}};
  std::shared_ptr<engine::EventSystem> events;
  std::shared_ptr<engine::AudioSystem> audio;
  std::shared_ptr<engine::Renderer> renderer;
  Range range;

 private:
  void GiveEveryPoolItsOwnClip() {
    SoundManager& sm = *range.sound;
    auto clip = [](const char* name) {
      const std::vector<float> silence(8000 * 3, 0.0f);  // three seconds: still playing when counted
      return engine::AudioClip::FromFloats(name, 1, 8000, silence);
    };
    sm.BallFalling.myAudios = {clip("BallFalling")};
    sm.BallHittingWall.myAudios = {clip("BallHittingWall")};
    sm.BreakingSound.myAudios = {clip("BreakingSound")};
    sm.NoAmmo.myAudios = {clip("NoAmmo")};
    sm.BuyingAmmo.myAudios = {clip("BuyingAmmo")};
    sm.TapToAim.myAudios = {clip("TapToAim")};
    sm.TapToAimMissed.myAudios = {clip("TapToAimMissed")};
  }
};

}  // namespace kestrabo::test
