#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/destruction/DestroyManager.h"
#include "tests/game/destruction/DestructionFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using fixtures::Box;
using fixtures::Layers;

enum class Motion { Standing, Fake, Physics };

struct Manager : fixtures::DestructionFixture {
  Motion MotionOf(VoxelCube* v) const {
    const bool fake = destroy->FakeDynamicsGO.contains(v);
    const bool physics = destroy->DynamicsGO.contains(v);
    EXPECT_FALSE(fake && physics);
    if (fake) {
      EXPECT_TRUE(v->isFakeRBD);
      EXPECT_FALSE(v->myBoxCollider->enabled());
      EXPECT_FALSE(v->mySphereCollider->enabled());
      EXPECT_EQ(v->gameObject().layer(), Layers.FakeDynamic);
      EXPECT_EQ(v->transform().parent(), destroy->FakeDynamicsParent);
    }
    if (physics) {
      EXPECT_FALSE(v->isFakeRBD);
      EXPECT_TRUE(v->myBoxCollider->enabled());
      EXPECT_EQ(v->gameObject().layer(), Layers.Dynamic);
      EXPECT_EQ(v->transform().parent(), destroy->DynamicParent);
    }
    if (fake || physics) {
      EXPECT_FALSE(v->isStatic);
      EXPECT_NE(v->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
      return fake ? Motion::Fake : Motion::Physics;
    }
    EXPECT_TRUE(v->isStatic);
    return Motion::Standing;
  }
};

TEST_F(Manager, ModeSelection) {
  constexpr Motion S = Motion::Standing, F = Motion::Fake, P = Motion::Physics;
  struct Case {
    AsingPhysics mode;
    int everyX;
    std::vector<Motion> expected;
  };
  const Case cases[] = {
      {AsingPhysics::OnlyFake, 1, {F, F, F, F, F}},       {AsingPhysics::OnlyPhysX, 0, {P, P, P, P, P}},
      {AsingPhysics::Both, 0, {F, F, F, F, F}},           {AsingPhysics::Both, 1, {F, P, F, P, F}},
      {AsingPhysics::Both, 2, {F, F, F, F, F}},           {AsingPhysics::Both, 3, {F, F, F, F, F}},
      {static_cast<AsingPhysics>(7), 1, {S, S, S, S, S}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " every " << c.everyX);
    BuildModel(Box({0, 0, 0}, {5, 1, 1}));
    std::vector<VoxelCube*> list = Voxels(Box({0, 0, 0}, {5, 1, 1}));
    destroy->AssingPhysicsOfFaker(list, c.mode, c.everyX);
    std::vector<Motion> got;
    for (VoxelCube* v : list) got.push_back(MotionOf(v));
    EXPECT_EQ(got, c.expected);
    const int moving = int(std::count_if(got.begin(), got.end(), [&](Motion m) { return m != S; }));
    EXPECT_EQ(destroy->ActiveVoxels, moving);
    EXPECT_EQ(int(destroy->DynamicsRBD.size()), int(std::count(got.begin(), got.end(), P)));
  }
}

TEST_F(Manager, AVoxelFallsOnceWhateverItIsOffered) {
  BuildModel(Box({0, 0, 0}, {4, 1, 1}));
  VoxelCube* a = At(0, 0, 0);
  VoxelCube* b = At(1, 0, 0);
  destroy->AssignAndTurnOnFakeGravity(a);
  destroy->AssignAndSimulateWithPhysx(b);
  ASSERT_EQ(destroy->ActiveVoxels, 2);
  // Offered again, to the same and to the other kind, alone and in lists.
  destroy->AssignAndTurnOnFakeGravity(a);
  destroy->AssignAndSimulateWithPhysx(a);
  destroy->AssignAndSimulateWithPhysx(b);
  destroy->AssignAndTurnOnFakeGravity(b);
  destroy->AssingPhysicsOfFaker({a, b, a, b}, AsingPhysics::OnlyPhysX, 0);
  destroy->AssingPhysicsOfFaker({a, b}, AsingPhysics::OnlyFake, 1);
  EXPECT_EQ(destroy->ActiveVoxels, 2);
  EXPECT_EQ(destroy->FakeDynamicsGO.size(), 1u);
  EXPECT_EQ(destroy->DynamicsGO.size(), 1u);
  EXPECT_EQ(destroy->DynamicsRBD.size(), 1u);
  EXPECT_EQ(MotionOf(a), Motion::Fake);
  EXPECT_EQ(MotionOf(b), Motion::Physics);
  EXPECT_EQ(a->gameObject().components().size(), b->gameObject().components().size()) << "one rigid body each";
  destroy->AssignAndTurnOnFakeGravity(nullptr);
  EXPECT_EQ(destroy->ActiveVoxels, 2);
}

TEST_F(Manager, PhysicsBudget) {
  const std::pair<int, int> cases[] = {{2000, 4}, {1499, 2}, {400, 1}, {0, 1}, {500, 1}, {1000, 2}};
  for (auto [pieces, every] : cases) {
    destroy->CalculateHowManyWantsToSimulate(pieces);
    EXPECT_EQ(destroy->EveryXSimulated, every) << pieces;
  }
  destroy->maxPhysicsSimulatedVoxels = 0;  // bad scene data must not divide by zero
  destroy->CalculateHowManyWantsToSimulate(40);
  EXPECT_EQ(destroy->EveryXSimulated, 40);
}

TEST_F(Manager, LiveBodiesAreCappedOnEveryPathAndFreedPlacesAreTakenAgain) {
  BuildModel(Box({0, 0, 0}, {8, 1, 1}));
  std::vector<VoxelCube*> voxels = Voxels(Box({0, 0, 0}, {8, 1, 1}));
  destroy->maxLivePhysicsVoxels = 3;
  constexpr Motion F = Motion::Fake, P = Motion::Physics;
  // An explosion asking for physics for all: three get it, the rest fall cheaply.
  destroy->AssingPhysicsOfFaker({voxels[0], voxels[1], voxels[2], voxels[3]}, AsingPhysics::OnlyPhysX, 0);
  // The trigger path and a direct call obey the same budget.
  destroy->EveryXSimulated = 1;
  destroy->ProcessTrigger(*voxels[4]->myBoxCollider);
  destroy->AssignAndSimulateWithPhysx(voxels[5]);
  std::vector<Motion> got;
  for (int i = 0; i < 6; ++i) got.push_back(MotionOf(voxels[size_t(i)]));
  EXPECT_EQ(got, (std::vector<Motion>{P, P, P, F, F, F}));
  EXPECT_EQ(destroy->ActiveVoxels, 6);
  EXPECT_EQ(destroy->LivePhysicsVoxels(), 3);
  // One collider per body: a box alone, never a compound.
  EXPECT_TRUE(voxels[0]->myBoxCollider->enabled());
  EXPECT_FALSE(voxels[0]->mySphereCollider->enabled());
  EXPECT_EQ(world.Stats().simulatedBodies, 3);

  // A body that has shrunk away gives its place to the next voxel.
  voxels[1]->transform().SetLocalScale(Vector3(0.0f));
  rt.Step();
  rt.Step();
  EXPECT_EQ(destroy->LivePhysicsVoxels(), 2);
  destroy->AssignAndSimulateWithPhysx(voxels[6]);
  destroy->AssignAndSimulateWithPhysx(voxels[7]);
  EXPECT_EQ(MotionOf(voxels[6]), P);
  EXPECT_EQ(MotionOf(voxels[7]), F);

  // A reset frees every place.
  destroy->ResetTrigger();
  EXPECT_EQ(destroy->LivePhysicsVoxels(), 0);
}

// A blast of more voxels than a frame takes sets the first of them falling
// at once and the rest at the next frames, each with the motion it drew; of
// them, a frame makes at most 50 bodies in full physics, and the others
// wait while those in fake motion go on. Those that wait stop blocking at once.
TEST_F(Manager, ABigBlastIsSetFallingOverFramesInItsOwnOrder) {
  constexpr size_t share = DestroyManager::kVoxelsPerFrame;
  constexpr size_t physicsShare = DestroyManager::kPhysicsVoxelsPerFrame;
  BuildModel(Box({0, 0, 0}, {12, 12, 12}));
  std::vector<VoxelCube*> voxels = Voxels(Box({0, 0, 0}, {12, 12, 12}));
  ASSERT_EQ(voxels.size(), 1728u);
  ASSERT_LT(share + 100, voxels.size());
  destroy->maxLivePhysicsVoxels = 2000;
  auto expectWaiting = [&](size_t i) {
    EXPECT_EQ(MotionOf(voxels[i]), Motion::Standing) << i;
    EXPECT_FALSE(voxels[i]->myBoxCollider->enabled()) << i;
    EXPECT_FALSE(voxels[i]->mySphereCollider->enabled()) << i;
  };
  // More than a frame's share, in fake motion.
  destroy->AssingPhysicsOfFaker(std::vector<VoxelCube*>(voxels.begin(), voxels.begin() + share + 100),
                                AsingPhysics::OnlyFake, 0);
  EXPECT_EQ(destroy->ActiveVoxels, int(share));
  EXPECT_EQ(MotionOf(voxels[share - 1]), Motion::Fake);
  expectWaiting(share);
  rt.Step();
  EXPECT_EQ(destroy->ActiveVoxels, int(share) + 100);

  // Every second of 400 asks for physics: 50 bodies a frame, the fake ones at once.
  const size_t from = share + 100;
  ASSERT_LT(400 + 2 * physicsShare, share);
  destroy->AssingPhysicsOfFaker(std::vector<VoxelCube*>(voxels.begin() + from, voxels.begin() + from + 400),
                                AsingPhysics::Both, 1);
  EXPECT_EQ(destroy->DynamicsGO.size(), physicsShare);
  EXPECT_EQ(MotionOf(voxels[from + 2 * physicsShare - 1]), Motion::Physics);
  expectWaiting(from + 2 * physicsShare + 1);
  EXPECT_EQ(MotionOf(voxels[from + 398]), Motion::Fake);
  rt.Step();
  EXPECT_EQ(destroy->DynamicsGO.size(), 2 * physicsShare);
  for (int frame = 0; frame < 2; ++frame) rt.Step();
  EXPECT_EQ(destroy->ActiveVoxels, int(from) + 400);
  // Each asked for physics and got it, with its box back on if it waited.
  for (size_t i = from; i < from + 400; ++i)
    ASSERT_EQ(MotionOf(voxels[i]), i % 2 == (from + 1) % 2 ? Motion::Physics : Motion::Fake) << i;
  EXPECT_TRUE(voxels[from + 399]->myBoxCollider->enabled());

  // Once the live budget is spent, those asking for physics fall at once in fake motion.
  BuildModel(Box({0, 0, 0}, {12, 12, 12}));
  destroy->ResetTrigger();
  destroy->maxLivePhysicsVoxels = 60;
  voxels = Voxels(Box({0, 0, 0}, {12, 12, 12}));
  destroy->AssingPhysicsOfFaker(std::vector<VoxelCube*>(voxels.begin(), voxels.begin() + 200), AsingPhysics::OnlyPhysX,
                                0);
  EXPECT_EQ(destroy->ActiveVoxels, 50);
  rt.Step();
  EXPECT_EQ(destroy->ActiveVoxels, 200);
  EXPECT_EQ(destroy->DynamicsGO.size(), 60u);
  EXPECT_EQ(MotionOf(voxels[59]), Motion::Physics);
  EXPECT_EQ(MotionOf(voxels[60]), Motion::Fake);

  // A reset forgets a blast still waiting.
  BuildModel(Box({0, 0, 0}, {12, 12, 12}));
  destroy->AssingPhysicsOfFaker(Voxels(Box({0, 0, 0}, {12, 12, 12})), AsingPhysics::OnlyFake, 0);
  destroy->ResetTrigger();
  rt.Step();
  EXPECT_EQ(destroy->ActiveVoxels, 0);
}

TEST_F(Manager, TriggerPathGivesPhysicsToOneVoxelInEveryX) {
  BuildModel(Box({0, 0, 0}, {7, 1, 1}));
  destroy->EveryXSimulated = 3;
  std::vector<Motion> got;
  for (VoxelCube* v : Voxels(Box({0, 0, 0}, {7, 1, 1}))) {
    destroy->ProcessTrigger(*v->myBoxCollider);
    got.push_back(MotionOf(v));
  }
  constexpr Motion F = Motion::Fake, P = Motion::Physics;
  EXPECT_EQ(got, (std::vector<Motion>{P, F, F, P, F, F, P}));
  // Not standing any more, or no voxel at all: nothing happens.
  destroy->ProcessTrigger(*At(0, 0, 0)->myBoxCollider);
  engine::SceneObject& wall = rt.scene().CreateObject("wall");
  destroy->ProcessTrigger(wall.AddComponent<engine::BoxCollider>());
  EXPECT_EQ(destroy->ActiveVoxels, 7);
}

TEST_F(Manager, FallingVoxelsShrinkAtTheSameRatesEveryFrameUntilTheyVanish) {
  BuildModel(Box({0, 0, 0}, {3, 1, 1}));
  std::vector<VoxelCube*> voxels = Voxels(Box({0, 0, 0}, {3, 1, 1}));
  destroy->AssignAndTurnOnFakeGravity(voxels[2]);
  destroy->AssignAndSimulateWithPhysx(voxels[0]);
  destroy->AssignAndTurnOnFakeGravity(voxels[1]);
  // Visited fake ones first, each set in the order it was filled.
  const std::vector<VoxelCube*> visits = {voxels[2], voxels[1], voxels[0]};
  // Each frame a voxel loses k / 100 x 0.025 x the frame time of scale, k a
  // whole number from 75 to 100; the generator starts afresh every frame, so
  // the k-th voxel visited loses at the same rate each frame.
  std::vector<float> firstRates;
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<float> before;
    for (VoxelCube* v : visits) before.push_back(v->transform().localScale().x);
    rt.Step();
    for (size_t i = 0; i < visits.size(); ++i) {
      const Vector3 after = visits[i]->transform().localScale();
      EXPECT_FLOAT_EQ(after.x, after.y);
      EXPECT_FLOAT_EQ(after.z, after.y);
      const float k = (before[i] - after.y) / (0.025f * rt.time().deltaTime) * 100.0f;
      EXPECT_NEAR(k, std::round(k), 0.02f) << "voxel " << i << " frame " << frame;
      EXPECT_GE(std::round(k), 75.0f);
      EXPECT_LE(std::round(k), 100.0f);
      if (frame == 0)
        firstRates.push_back(std::round(k));
      else
        EXPECT_EQ(std::round(k), firstRates[i]) << "voxel " << i << " frame " << frame;
    }
  }
  // Almost gone: the next frame takes it to zero (not below), the one after
  // switches it off; it stays listed.
  voxels[2]->transform().SetLocalScale(Vector3(1e-5f));
  rt.Step();
  EXPECT_EQ(voxels[2]->transform().localScale(), Vector3(0.0f));
  EXPECT_TRUE(voxels[2]->gameObject().activeSelf());
  rt.Step();
  EXPECT_FALSE(voxels[2]->gameObject().activeSelf());
  rt.Step();
  EXPECT_TRUE(destroy->FakeDynamicsGO.contains(voxels[2]));
  EXPECT_EQ(destroy->ActiveVoxels, 3);
}

TEST_F(Manager, SteppingSwitchAloneAdvancesTheWorld) {
  BuildModel(Box({0, 2, 0}, {2, 3, 1}));
  VoxelCube* v = At(0, 2, 0);
  destroy->AssignAndTurnOnFakeGravity(v);
  const Vector3 start = v->transform().position();
  const float scale = v->transform().localScale().y;
  rt.Run(30);
  EXPECT_EQ(v->transform().position(), start) << "nothing falls while stepping is off";
  EXPECT_LT(v->transform().localScale().y, scale) << "but it shrinks";

  destroy->RBDGravity = -9.81f;
  destroy->TurnOnSim(true);
  EXPECT_EQ(world.gravity(), Vector3(0.0f, -9.81f, 0.0f));
  auto* body = v->gameObject().GetComponent<engine::Rigidbody>();
  // Vertical speed gained over 50 fixed steps, with and without slow-down.
  auto fallSpeedGain = [&](float slowDown) {
    destroy->SimalationSlowDown = slowDown;
    const float before = body->velocity().y;
    rt.Run(60);  // one second: 50 fixed steps
    return before - body->velocity().y;
  };
  const float full = fallSpeedGain(1.0f);
  const float half = fallSpeedGain(0.5f);
  // Drag 0.2 per step: v' = (v + g dt) / (1 + 0.2 dt); close to g * 1 s and g * 0.5 s.
  EXPECT_NEAR(full, 9.81f, 1.5f);
  EXPECT_NEAR(half / full, 0.5f, 0.1f);
  EXPECT_LT(v->transform().position().y, start.y);

  destroy->TurnOnSim();
  EXPECT_FALSE(destroy->SimTurnedOn);
  const Vector3 stopped = v->transform().position();
  rt.Run(20);
  EXPECT_EQ(v->transform().position(), stopped);
}

TEST_F(Manager, VoxelsGoneForGoodLeaveTheWalkAndTheOthersKeepTheirPlacesInIt) {
  BuildModel(Box({0, 0, 0}, {4, 1, 1}));
  std::vector<VoxelCube*> v = Voxels(Box({0, 0, 0}, {4, 1, 1}));
  destroy->AssignAndTurnOnFakeGravity(v[0]);
  destroy->AssignAndTurnOnFakeGravity(v[1]);
  destroy->AssignAndSimulateWithPhysx(v[2]);
  // The rate a voxel lost at over the next frame, as the k of k / 100.
  auto stepRates = [&](const std::vector<VoxelCube*>& visits) {
    std::vector<float> before;
    for (VoxelCube* x : visits) before.push_back(x->transform().localScale().y);
    rt.Step();
    std::vector<int> rates;
    for (size_t i = 0; i < visits.size(); ++i)
      rates.push_back(static_cast<int>(
          std::lround((before[i] - visits[i]->transform().localScale().y) / (0.025f * rt.time().deltaTime) * 100.0f)));
    return rates;
  };
  const std::vector<int> first = stepRates({v[0], v[1], v[2]});
  // A fresh generator of seed 0 draws three different rates first, so a
  // voxel out of its place shows.
  ASSERT_NE(first[0], first[1]);
  ASSERT_NE(first[1], first[2]);

  // The first shrinks to nothing and is hidden; one knocked later joins
  // behind those still falling in its set.
  v[0]->transform().SetLocalScale(Vector3(1e-5f));
  rt.Step();
  rt.Step();
  ASSERT_FALSE(v[0]->gameObject().activeSelf());
  destroy->AssignAndTurnOnFakeGravity(v[3]);
  EXPECT_EQ(stepRates({v[1], v[3], v[2]}), first) << "the k-th voxel still shrinking draws the k-th rate";
  EXPECT_EQ(v[0]->transform().localScale(), Vector3(0.0f));
  EXPECT_FALSE(v[0]->gameObject().activeSelf()) << "gone stays gone";
  EXPECT_EQ(destroy->LivePhysicsVoxels(), 1);

  // The next model uses the same voxels: the one gone falls again.
  BuildModel(Box({0, 0, 0}, {4, 1, 1}));
  destroy->AssignAndTurnOnFakeGravity(v[0]);
  destroy->AssignAndSimulateWithPhysx(v[1]);
  EXPECT_EQ(stepRates({v[0], v[1]}), (std::vector<int>{first[0], first[1]}));
  EXPECT_EQ(destroy->LivePhysicsVoxels(), 1);
}

TEST_F(Manager, ResetStartsTheCountsAfresh) {
  BuildModel(Box({0, 0, 0}, {3, 1, 1}));
  destroy->AssingPhysicsOfFaker(Voxels(Box({0, 0, 0}, {3, 1, 1})), AsingPhysics::Both, 1);
  ASSERT_EQ(destroy->ActiveVoxels, 3);
  EXPECT_FALSE(destroy->AreRBDsSleeping());
  BuildModel(Box({0, 0, 0}, {3, 1, 1}));
  EXPECT_EQ(destroy->ActiveVoxels, 0);
  EXPECT_TRUE(destroy->FakeDynamicsGO.empty());
  EXPECT_TRUE(destroy->DynamicsGO.empty());
  EXPECT_TRUE(destroy->AreRBDsSleeping());
  EXPECT_EQ(destroy->FakeDynamicsLayer, Layers.FakeDynamic);
  EXPECT_EQ(destroy->PhysxDynamicsLayer, Layers.Dynamic);
  // The rebuilt model falls again.
  destroy->AssignAndTurnOnFakeGravity(At(1, 0, 0));
  EXPECT_EQ(destroy->ActiveVoxels, 1);
}

}  // namespace
}  // namespace kestrabo
