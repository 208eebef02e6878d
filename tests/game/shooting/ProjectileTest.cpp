#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/shooting/Animal.h"
#include "game/shooting/CameraShake.h"
#include "game/shooting/ProjectileController.h"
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
  const int caught = Falling();
  Step(71);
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
    const Vector3 launch = p->PointA - p->PointC;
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
  const int burst = Falling();
  EXPECT_GT(burst, 0);

  ASSERT_TRUE(StepUntil([&] { return !alive; }, 240));
  EXPECT_GT(Falling(), burst);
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
