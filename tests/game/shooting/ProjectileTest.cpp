#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/destruction/CameraShake.h"
#include "game/shooting/Animal.h"
#include "game/shooting/ProjectileController.h"
#include "game/voxels/VoxelCube.h"
#include "tests/game/shooting/RangeFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;

struct Flight : ::testing::Test, test::RangeFixture {
  Flight() {
    BuildModel();
    Aim(Muzzle(), WallFront());
  }
  // Launches one projectile of the gun's kind at the current aim.
  ProjectileController& Launch(ProjectileType kind, Vector3 offset = Vector3(0.0f)) {
    const size_t before = Projectiles().size();
    range.trajectory->LaunchProjectile(Gun(kind).Settings, range.destroyManager, range.shaker, offset, AnimalType::Cow);
    return *Projectiles().at(before);
  }
  engine::PhysicsWorld& world() { return engine::PhysicsWorld::Of(runtime); }
  bool MeetsStandingVoxels(const ProjectileController& p) {
    return !p.RBD->IsLayerCollisionIgnored(range.layers.Static);
  }
  bool WorldPairCollides() { return !world().GetIgnoreLayerCollision(range.layers.Projectile, range.layers.Static); }
  int Falling() const { return range.destroyManager->ActiveVoxels; }
};

TEST_F(Flight, FirstContactExplodesPushesTheCaughtVoxelsAwayAndShakesTheCamera) {
  *shooting().NormalSet = ProjSets{};
  shooting().NormalSet->radius = 0.3f;
  shooting().NormalSet->power = 2.0f;
  shooting().NormalSet->assignPSX = AsingPhysics::OnlyPhysX;
  range.destroyManager->maxLivePhysicsVoxels = 1000;  // the gun's mode alone, not the live budget
  ProjectileController& p = Launch(ProjectileType::Normal);
  ASSERT_TRUE(StepUntil([&] { return p.hitted; }, 120));
  const Vector3 contact = p.TestPos;
  EXPECT_NEAR(contact.z, -0.1f, 0.05f) << "on the wall's face";
  EXPECT_GT(Falling(), 5);
  EXPECT_EQ(static_cast<int>(range.destroyManager->DynamicsGO.size()), Falling()) << "the gun's physics mode";
  EXPECT_TRUE(p.AllFakeRBDs.empty());
  EXPECT_EQ(static_cast<int>(p.AllRBDs.size()), Falling()) << "each voxel once, though it has two colliders";
  EXPECT_FALSE(p.Colider->gameObject().activeSelf()) << "the solid sphere takes part in nothing more";
  EXPECT_TRUE(range.shaker->StartShake);

  // As pushed, before the standing voxels behind them send some back.
  for (const auto& body : p.AllRBDs) {
    ASSERT_TRUE(body);
    EXPECT_GT(glm::dot(body->velocity(), body->position() - contact), 0.0f) << "pushed away from the contact";
  }
  // Those past a frame's share of new bodies follow at the next frames.
  Step(2);
  const int caught = Falling();
  EXPECT_EQ(static_cast<int>(range.destroyManager->DynamicsGO.size()), caught);
  Step(69);
  EXPECT_FALSE(range.shaker->StartShake) << "a one second shake";
  EXPECT_EQ(Falling(), caught) << "only the first contact counts";
}

// Every second caught voxel gets full physics: counted once each, so the
// split is exact whatever order the query finds the two colliders in.
TEST_F(Flight, TheBothMixGivesPhysicsToEverySecondCaughtVoxel) {
  *shooting().NormalSet = ProjSets{};
  shooting().NormalSet->radius = 0.3f;
  shooting().NormalSet->assignPSX = AsingPhysics::Both;
  shooting().NormalSet->ifBothPhysxEveryX = 1;
  ProjectileController& p = Launch(ProjectileType::Normal);
  ASSERT_TRUE(StepUntil([&] { return p.hitted; }, 120));
  const int caught = Falling();
  ASSERT_GT(caught, 5);
  EXPECT_EQ(static_cast<int>(range.destroyManager->DynamicsGO.size()), caught / 2);
  EXPECT_EQ(static_cast<int>(range.destroyManager->FakeDynamicsGO.size()), caught - caught / 2);
  EXPECT_EQ(p.AllRBDs.size() + p.AllFakeRBDs.size(), static_cast<size_t>(caught));
}

TEST(ProjectileSize, TheProjectilesSizeScalesTheExplosion) {
  int holes[2] = {0, 0};
  float radius[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    test::RangeFixture f;
    f.BuildModel();
    f.shooting().NormalSet->assignPSX = AsingPhysics::OnlyFake;
    f.Aim(f.Muzzle(), f.WallFront());
    f.range.trajectory->LaunchProjectile(f.shooting().NormalSet, f.range.destroyManager, f.range.shaker, Vector3(0.0f),
                                         AnimalType::Cow);
    ProjectileController& p = *f.Projectiles().at(0);
    if (i == 1) p.UpdateWreckingBallSize(1.6f);
    ASSERT_TRUE(f.StepUntil([&] { return p.hitted; }, 120));
    holes[i] = f.range.destroyManager->ActiveVoxels;
    radius[i] = p.TestRadius;
  }
  // Through a wall two voxels deep the hole grows with the square of the radius.
  EXPECT_GT(holes[1], 2 * holes[0]);
  EXPECT_NEAR(radius[1], 1.6f * radius[0], 1e-4f);
}

TEST_F(Flight, FlightStaysInTheShotsVerticalPlane) {
  ProjectileController& p = Launch(ProjectileType::Normal);
  Step(3);
  p.RBD->SetVelocity(p.RBD->velocity() + Vector3(3.0f, 0.0f, 0.0f));  // a sideways knock
  for (int frame = 0; frame < 20; ++frame) {
    Step(1);
    EXPECT_NEAR(p.myPlane.GetDistanceToPoint(p.RenderObject->position()), 0.0f, 1e-4f) << "drawn in the plane";
  }
  // The body keeps its sideways speed, but each frame's drift (one step of
  // 0.02 s at 3 units per second) is taken out again.
  EXPECT_LT(std::abs(p.transform().position().x - Muzzle().x), 0.07f);
}

TEST_F(Flight, PelletsOfABurstFlyInTheirOwnPlanes) {
  Hold(ProjectileType::ShotGun, 2);
  aim().WantShootProjective = true;
  StartShotCycle();
  std::vector<ProjectileController*> pellets = Projectiles();
  ASSERT_EQ(pellets.size(), 6u);
  Step(10);
  for (ProjectileController* p : pellets) {
    ASSERT_FALSE(p->hitted);
    // Its plane holds the vertical and its own launch direction, and it flies in it.
    const Vector3 launch = p->A - p->C;
    EXPECT_NEAR(glm::dot(p->myPlane.normal, Vector3(0, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(p->myPlane.normal, glm::normalize(launch)), 0.0f, 1e-4f);
    EXPECT_NEAR(p->myPlane.GetDistanceToPoint(p->RBD->position()), 0.0f, 0.01f);
  }
  int differentPlanes = 0;
  for (size_t i = 1; i < pellets.size(); ++i)
    differentPlanes += std::abs(glm::dot(pellets[0]->myPlane.normal, pellets[i]->myPlane.normal)) < 0.9999f;
  EXPECT_GE(differentPlanes, 4) << "random unit offsets turn the planes apart";
  const float spread = glm::distance(pellets[0]->transform().position(), pellets[1]->transform().position());
  EXPECT_GT(spread, 0.01f);
}

// The view turns round the model by a swipe's steps, or shakes, while the
// shots are in the air: each shot's path is the one it takes with the view
// still, up to its first contact.
TEST(FlightPlane, AShotsPathIgnoresWhatTheViewDoesAfterItsLaunch) {
  enum class View { Still, Swipe, Shake };
  using Paths = std::vector<std::vector<Vector3>>;
  auto fly = [](ProjectileType kind, View view) {
    test::RangeFixture f;
    f.BuildModel();
    f.Aim(f.Muzzle(), f.WallFront());
    f.Hold(kind, 3);
    f.aim().WantShootProjective = true;
    f.StartShotCycle();
    // A shot removes itself some frames after its contact.
    std::vector<engine::Ref<ProjectileController>> shots;
    for (ProjectileController* shot : f.Projectiles()) shots.emplace_back(shot);
    Paths paths(shots.size());
    engine::Transform& camera = f.range.camera->transform();
    for (int frame = 0; frame < 90; ++frame) {
      // Two swipe steps of 15 degrees round the wall, a few frames apart.
      if (view == View::Swipe && (frame == 2 || frame == 6))
        camera.RotateAround({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 15.0f);
      if (view == View::Shake && frame == 1) f.range.shaker->StartRoutine(f.range.shaker->StartShaking(1.0f));
      for (size_t i = 0; i < shots.size(); ++i)
        if (shots[i] && !shots[i]->hitted) paths[i].push_back(shots[i]->transform().position());
      f.Step();
    }
    return paths;
  };
  for (ProjectileType kind : {ProjectileType::Normal, ProjectileType::ShotGun}) {
    const Paths still = fly(kind, View::Still);
    ASSERT_EQ(still.size(), kind == ProjectileType::Normal ? 1u : 6u);
    for (View view : {View::Swipe, View::Shake}) {
      const Paths moved = fly(kind, view);
      ASSERT_EQ(moved.size(), still.size());
      for (size_t i = 0; i < still.size(); ++i) {
        ASSERT_GT(still[i].size(), 20u) << "in the air for a while";
        ASSERT_EQ(moved[i].size(), still[i].size()) << ToString(kind) << " shot " << i << ": the same contact frame";
        for (size_t k = 0; k < still[i].size(); ++k)
          ASSERT_LT(glm::distance(moved[i][k], still[i][k]), 1e-3f)
              << ToString(kind) << " shot " << i << " frame " << k << (view == View::Swipe ? " swipe" : " shake");
      }
    }
  }
}

// A wall of 2,880 voxels, 36 wide, 20 high and 4 deep, to blast more of
// than one frame sets falling.
std::shared_ptr<SOVoxelDatabaseIndexes> BigWallDatabase() {
  auto db = std::make_shared<SOVoxelDatabaseIndexes>();
  db->VoxelGridSize = {40, 24, 8};
  db->voxelSize = 0.1f;
  std::vector<uint16_t> ids, uv;
  for (int y = 0; y < 20; ++y)
    for (int z = 3; z < 7; ++z)
      for (int x = 2; x < 38; ++x) ids.push_back(static_cast<uint16_t>(VoxelCellId(db->VoxelGridSize, {x, y, z})));
  uv.assign(ids.size(), 0);
  db->AllModelsVoxels.push_back(std::make_shared<VoxelData>(ids, uv, uv, nullptr));
  return db;
}

// Every voxel a blast catches gets its push, also those set falling in the
// frames after it because the blast caught more than one frame's share.
TEST(BigBlast, EveryCaughtVoxelIsPushedWhateverFrameItFallsIn) {
  for (const float radius : {0.3f, 1.0f, 3.0f}) {
    SCOPED_TRACE(radius);
    auto options = test::RangeFixture::Options();
    options.database = BigWallDatabase();
    test::RangeFixture f(options);
    f.BuildModel();
    // No part search: every voxel that falls is one the blast caught.
    f.range.destroyManager->CheckForDisconecions = false;
    ProjSets& set = *f.shooting().NormalSet;
    set.radius = radius;
    set.power = 10.0f;
    set.assignPSX = AsingPhysics::OnlyFake;  // nothing slows a pushed voxel down but gravity
    f.Aim(f.Muzzle(), {0.0f, 1.0f, -0.2f});
    f.range.trajectory->LaunchProjectile(f.shooting().NormalSet, f.range.destroyManager, f.range.shaker, Vector3(0.0f),
                                         AnimalType::Cow);
    ProjectileController& p = *f.Projectiles().at(0);
    ASSERT_TRUE(f.StepUntil([&] { return p.hitted; }, 120));
    const Vector3 centre = p.TestPos;
    // Three frames after the last of them was set falling.
    f.Step(3 + 2880 / DestroyManager::kVoxelsPerFrame);
    int falling = 0, slow = 0;
    for (VoxelCube* v : f.range.constructor->AllVoxels) {
      if (!v->isModel || v->isStatic) continue;
      ++falling;
      auto* body = v->GetComponent<engine::Rigidbody>();
      ASSERT_NE(body, nullptr);
      // Pushed from the blast at 5 to 10 units/s; unpushed, a voxel only
      // falls, at 0.1 units/s and what gravity has added since.
      slow += glm::dot(body->velocity(), glm::normalize(body->position() - centre)) < 2.5f;
    }
    EXPECT_GT(falling, 0);
    if (radius > 2.0f) {
      EXPECT_GT(falling, 2 * DestroyManager::kVoxelsPerFrame) << "the blast takes several frames";
    }
    if (radius < 0.5f) {
      EXPECT_LT(falling, DestroyManager::kVoxelsPerFrame) << "the blast takes one frame";
    }
    EXPECT_EQ(slow, 0) << "of " << falling << " caught";
  }
}

// One range at a time: the sound manager is the one live instance.
TEST(ContactSounds, AShotgunPelletPlaysOneSoundEveryOtherKindTwo) {
  struct Case {
    ProjectileType kind;
    int wall, breaking;
  };
  for (const Case& c :
       {Case{ProjectileType::Normal, 1, 1}, Case{ProjectileType::Explosive, 1, 1}, Case{ProjectileType::ShotGun, 1, 0},
        Case{ProjectileType::ShotGunMain, 1, 0}, Case{ProjectileType::MachineGunTMP, 1, 1}}) {
    test::RangeFixture f;
    f.BuildModel();
    f.Aim(f.Muzzle(), f.WallFront());
    f.range.trajectory->LaunchProjectile(f.Gun(c.kind).Settings, f.range.destroyManager, f.range.shaker, Vector3(0.0f),
                                         AnimalType::Cow);
    ProjectileController* p = f.Projectiles().at(0);
    ASSERT_TRUE(f.StepUntil([&] { return p->hitted; }, 120)) << ToString(c.kind);
    EXPECT_EQ(f.Playing("BallHittingWall"), c.wall) << ToString(c.kind);
    EXPECT_EQ(f.Playing("BreakingSound"), c.breaking) << ToString(c.kind);
  }
}

TEST_F(Flight, TheSkinIsShownCallsAtLaunchAndCriesOutAtTheHit) {
  auto clip = [](const char* name) {
    return engine::AudioClip::FromFloats(name, 1, 8000, std::vector<float>(8000, 0.0f));
  };
  range.trajectory->LaunchProjectile(shooting().NormalSet, range.destroyManager, range.shaker, Vector3(0.0f),
                                     AnimalType::Seal);
  ProjectileController& p = *Projectiles().at(0);
  for (Animal* a : p.AllAnimalsToShoot) a->HitSound.myAudios = {clip("Hit")};
  ASSERT_EQ(p.AllAnimalsToShoot.size(), 9u) << "one skin per animal";
  int shown = 0;
  for (Animal* a : p.AllAnimalsToShoot) shown += a->gameObject().activeSelf();
  EXPECT_EQ(shown, 1);
  ASSERT_NE(p.CurrentAnimal, nullptr);
  EXPECT_EQ(p.CurrentAnimal->thisAnimal, AnimalType::Seal);
  EXPECT_TRUE(p.CurrentAnimal->gameObject().activeSelf());

  ASSERT_TRUE(StepUntil([&] { return p.hitted; }, 120));
  int cries = 0;
  for (const auto& obj : runtime.scene().objects())
    if (auto* c = obj->GetComponent<AudioSourceController>();
        c && c->myAudioSource->playingClip() && c->myAudioSource->playingClip()->name == "Hit") {
      ++cries;
      EXPECT_FLOAT_EQ(c->myAudioSource->volume, 0.2f);
    }
  EXPECT_EQ(cries, 1);
}

TEST_F(Flight, AProjectileThatTouchesNothingShrinksFromTwoSecondsAndIsGoneAtFour) {
  runtime.scene().Find("GroundCollider")->SetActive(false);
  Aim({0.0f, 2.0f, -2.0f}, {3.0f, 2.5f, -2.0f});  // away from the wall, into the open
  ProjectileController& p = Launch(ProjectileType::Normal);
  const engine::Ref<ProjectileController> alive(&p);
  Step(114);  // 1.9 s
  EXPECT_FLOAT_EQ(p.transform().localScale().x, 1.0f);
  Step(66);  // 3.0 s
  EXPECT_NEAR(p.transform().localScale().x, 0.5f, 0.04f);
  Step(54);  // 3.9 s
  EXPECT_TRUE(alive);
  EXPECT_FALSE(p.hitted);
  Step(9);  // 4.05 s
  EXPECT_FALSE(alive);
}

// A ball that has hit does not hang on in the hole it made: it shrinks
// away within a third of a second of its explosion.
TEST_F(Flight, ASpentBallVanishesRightAfterItsExplosion) {
  ProjectileController& p = Launch(ProjectileType::Normal);
  const engine::Ref<ProjectileController> alive(&p);
  ASSERT_TRUE(StepUntil([&] { return p.hitted; }, 120));
  const float before = p.transform().localScale().x;
  Step(9);  // 0.15 s
  ASSERT_TRUE(alive);
  EXPECT_LT(p.transform().localScale().x, before * 0.6f) << "shrinking";
  Step(12);  // 0.35 s
  EXPECT_FALSE(alive);
}

// The trigger of this grenade sees only the ground: it flies through the
// standing wall, bursts on the ground and explodes again a second after it
// touches it.
TEST_F(Flight, AGrenadePassesStandingVoxelsUntilItsTriggerTouchesSomething) {
  world().IgnoreLayerCollision(range.layers.ProjectileTrigger, range.layers.Static);
  Aim(Muzzle(), {0.0f, 0.02f, 0.6f});  // through the wall, down to the ground behind it
  ProjectileController& g = Launch(ProjectileType::Granade);
  const engine::Ref<ProjectileController> alive(&g);
  EXPECT_FALSE(MeetsStandingVoxels(g));
  EXPECT_TRUE(WorldPairCollides()) << "for the grenade alone";
  ASSERT_TRUE(StepUntil([&] { return g.transform().position().z > 0.2f; }, 120));
  EXPECT_EQ(Falling(), 0) << "passed through the wall";
  EXPECT_FALSE(g.hitted);

  ASSERT_TRUE(StepUntil([&] { return !g.Trigger->gameObject().activeSelf(); }, 120)) << "the trigger burst";
  EXPECT_EQ(g.Colider->transform().localScale(), Vector3(0.2f));
  EXPECT_TRUE(MeetsStandingVoxels(g)) << "collides with voxels again";
  // It burst where it touched the lawn, not at the ground's far-off origin.
  const Vector3 burst = g.TestPos;
  EXPECT_NEAR(burst.y, 0.0f, 0.02f) << "on the lawn's top face";
  EXPECT_NEAR(burst.x, g.transform().position().x, 0.2f);
  EXPECT_NEAR(burst.z, g.transform().position().z, 0.2f);
  EXPECT_GT(burst.z, 0.2f) << "behind the wall, where it came down";

  ASSERT_TRUE(StepUntil([&] { return g.hitted; }, 120));
  const double contactAt = runtime.time().time;
  EXPECT_TRUE(g.Colider->gameObject().activeSelf()) << "the grenade's contact does not explode at once";
  ASSERT_TRUE(StepUntil([&] { return !alive; }, 120));
  const double gone = runtime.time().time - contactAt;
  EXPECT_GE(gone, 1.0 - 1e-3);
  EXPECT_LE(gone, 1.1);
  EXPECT_TRUE(range.shaker->StartShake) << "its shake outlives it";
  Step(62);
  EXPECT_FALSE(range.shaker->StartShake);
}

TEST_F(Flight, AGrenadesTriggerBurstsOnTheWallAndItsSecondExplosionFollows) {
  ProjectileController& g = Launch(ProjectileType::Granade);
  const engine::Ref<ProjectileController> alive(&g);
  ASSERT_TRUE(StepUntil([&] { return !g.Trigger->gameObject().activeSelf(); }, 120));
  EXPECT_FALSE(g.hitted) << "the trigger reaches the wall before the solid sphere";
  EXPECT_GT(Falling(), 0);

  // Wherever the grenade lies when it goes off, its second explosion
  // pushes the voxels of its first one again.
  const std::vector<engine::Ref<engine::Rigidbody>> first = g.AllFakeRBDs;
  ASSERT_FALSE(first.empty());
  auto velocities = [&] {
    std::vector<Vector3> v;
    for (const auto& body : first) v.push_back(body ? body->velocity() : Vector3(0.0f));
    return v;
  };
  std::vector<Vector3> before = velocities();
  int frames = 0;
  for (; frames < 240 && alive; ++frames) {
    before = velocities();
    Step();
  }
  ASSERT_FALSE(alive);
  const std::vector<Vector3> after = velocities();
  int pushed = 0;
  for (size_t i = 0; i < first.size(); ++i)
    pushed += glm::length(after[i] - before[i]) > 0.5f * range.shooting->GranadeSet->power * 0.5f;
  EXPECT_GT(pushed, 0) << "pushed again in the frame the grenade went off";
}

// The grenade's pass through the model is its own: a ball fired while it
// flies hits the wall.
TEST_F(Flight, ABallFiredWhileAGrenadeFliesStillHitsTheModel) {
  world().IgnoreLayerCollision(range.layers.ProjectileTrigger, range.layers.Static);
  Aim(Muzzle(), {0.0f, 0.02f, 0.6f});  // through the wall, down to the ground behind it
  ProjectileController& g = Launch(ProjectileType::Granade);
  const engine::Ref<ProjectileController> grenade(&g);
  Aim(Muzzle(), WallFront());
  ProjectileController& ball = Launch(ProjectileType::Normal);
  EXPECT_TRUE(MeetsStandingVoxels(ball));
  EXPECT_FALSE(MeetsStandingVoxels(g)) << "the ball's launch leaves the grenade as it was";
  ASSERT_TRUE(StepUntil([&] { return ball.hitted; }, 120)) << "the ball meets the wall";
  EXPECT_NEAR(ball.TestPos.z, -0.1f, 0.05f) << "on the wall's face, not behind it";
  EXPECT_GT(Falling(), 0);
  ASSERT_TRUE(grenade);
  ASSERT_TRUE(StepUntil([&] { return !g.Trigger->gameObject().activeSelf(); }, 120));
  EXPECT_GT(g.TestPos.z, 0.2f) << "the grenade flew on through the wall, down behind it";
}

}  // namespace
}  // namespace kestrabo
