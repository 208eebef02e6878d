/*
 * Sets off the destruction triggers by calling their enter and collision handlers by hand, then
 * runs frames and checks which voxels came loose, how fast they move and which objects went
 * inactive. The handler calls mostly just start something: the blast, its pushes and the shrinking
 * are spread over later frames, so the number of frames run before an expectation is part of what
 * is tested. The fixture supplies the runtime, the voxel model and the destroy manager, whose
 * ActiveVoxels count and two sets of moving voxels the tests read back.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/destruction/ActivateByTrigger.h"
#include "game/destruction/ActivateByTriggerTest.h"
#include "game/destruction/Dynamit.h"
#include "game/destruction/GroundCollider.h"
#include "game/destruction/KillByTrigger.h"
#include "tests/game/destruction/DestructionFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;
using fixtures::Box;
using fixtures::Layers;

// A standing model of 10 by 4 by 10 voxels with one dynamite block placed at the cell (5, 1, 5),
// one layer above the bottom.
struct Triggers : fixtures::DestructionFixture {
  engine::SceneObject* block = nullptr;
  Dynamit* dynamite = nullptr;

  Triggers() {
    BuildModel(Box({0, 0, 0}, {10, 4, 10}));
    // The block, its components and their fields are all put in place before EndConstruction, so
    // construction ends on a complete dynamite.
    rt.scene().BeginConstruction();
    block = &rt.scene().CreateObject("Dynamite");
    block->transform().SetPosition(At(5, 1, 5)->WorldPosition);
    dynamite = &block->AddComponent<Dynamit>();
    dynamite->ParentGameobject = block;
    dynamite->destoryManager = destroy;
    // The mask takes in both layers because the first test expects one blast to catch a voxel
    // already in motion as well as the standing ones.
    dynamite->VoxelLayerMask = engine::LayerBit(Layers.Static) | engine::LayerBit(Layers.Dynamic);
    dynamite->radius = 0.25f;
    dynamite->Explopower = 100.0f;
    dynamite->myMeshRenderer = &block->AddComponent<engine::MeshRenderer>();
    rt.scene().EndConstruction();
  }
  // Voxels whose centre lies within the blast (their boxes reach a bit further).
  std::vector<VoxelCube*> Inside(float radius) {
    std::vector<VoxelCube*> out;
    // The comparison is strict and looks only at centres, so a voxel whose box merely reaches into
    // the sphere is left out.
    for (VoxelCube* v : constructor->AllVoxels)
      if (v->isModel && glm::length(v->WorldPosition - block->transform().position()) < radius) out.push_back(v);
    return out;
  }
};

TEST_F(Triggers, DynamiteGoesOffOnceAndPushesTheCaughtVoxelsAway) {
  // The speed bounds below leave only 0.1 of slack, so no random force may mix with the push.
  destroy->RandomForceSpeed = 0.0f;
  VoxelCube* physics = At(5, 1, 4);
  // This neighbour is in full physics before the blast, so it must turn up in AllRBDs, while the
  // voxels the blast itself sets falling go to AllFakeRBDs.
  destroy->AssignAndSimulateWithPhysx(physics);
  VoxelCube* far = At(0, 3, 0);
  engine::Collider& a = *At(5, 2, 5)->myBoxCollider;
  engine::Collider& b = *At(4, 1, 5)->myBoxCollider;
  dynamite->OnTriggerEnter(a);
  dynamite->OnTriggerEnter(b);  // same step: still one explosion
  EXPECT_TRUE(dynamite->Hitted);
  rt.Run(2);  // caught, set falling, pushed
  // The radius is well short of the dynamite's 0.25, so no voxel at the blast's edge decides the
  // result. Seven is a cell and its six face neighbours.
  const auto caught = Inside(0.15f);
  ASSERT_GE(caught.size(), 7u);
  for (VoxelCube* v : caught) EXPECT_FALSE(v->isStatic);
  EXPECT_TRUE(far->isStatic);
  EXPECT_TRUE(destroy->DynamicsGO.contains(physics)) << "physics motion is kept";
  // The one added is `physics`, which counts as active but is not in the fake set.
  EXPECT_EQ(destroy->ActiveVoxels, int(destroy->FakeDynamicsGO.size()) + 1);
  // Each caught voxel is listed once, whatever number of colliders the
  // query found it by, and pushed once: away from the centre by u in
  // [0.5, 1] of the power, half as much again in full physics.
  ASSERT_EQ(dynamite->AllRBDs.size(), 1u);
  EXPECT_EQ(dynamite->AllRBDs[0]->gameObject().GetComponent<VoxelCube>(), physics);
  std::unordered_set<engine::Rigidbody*> listed(dynamite->AllFakeRBDs.begin(), dynamite->AllFakeRBDs.end());
  EXPECT_EQ(listed.size(), dynamite->AllFakeRBDs.size()) << "each voxel once";
  // With a power of 100, a factor of 1 allows speeds from 50 to 100 and a factor of 1.5 from 75 to
  // 150, each with 0.1 to spare for what the frames add.
  auto check = [&](engine::Rigidbody* body, float factor) {
    const Vector3 v = body->velocity();
    const float speed = glm::length(v);
    EXPECT_GE(speed, 50.0f * factor - 0.1f);
    EXPECT_LE(speed, 100.0f * factor + 0.1f);
    Vector3 away = body->position() - block->transform().position();
    if (glm::length(away) < 1e-6f) away = Vector3(0.0f, 1.0f, 0.0f);  // at the centre: straight up
    EXPECT_GT(glm::dot(v, away), 0.0f) << "away from the blast";
  };
  for (engine::Rigidbody* body : dynamite->AllFakeRBDs) check(body, 1.0f);
  check(dynamite->AllRBDs[0], 1.5f);
  // The block outlives the two frames run above and goes inactive in the next one, after the
  // pushes have been given.
  EXPECT_TRUE(block->activeSelf());
  rt.Step();
  EXPECT_FALSE(block->activeSelf());
}

TEST_F(Triggers, ReactivatedDynamiteIsArmedAgainWithFreshLists) {
  dynamite->OnTriggerEnter(*At(5, 2, 5)->myBoxCollider);
  rt.Run(4);
  ASSERT_FALSE(block->activeSelf());
  ASSERT_FALSE(dynamite->AllFakeRBDs.empty());
  // Switched off by hand, so that finding it on again shows that reactivation did it.
  dynamite->myMeshRenderer->SetEnabled(false);
  block->SetActive(true);
  EXPECT_FALSE(dynamite->Hitted);
  EXPECT_TRUE(dynamite->AllFakeRBDs.empty());
  EXPECT_TRUE(dynamite->myMeshRenderer->enabled());
  // Four cells from the first blast along x and along z, where voxels are still there to be
  // caught.
  block->transform().SetPosition(At(1, 1, 1)->WorldPosition);
  // Voxels from the first blast may still be counted, so the second is judged by the increase and
  // not by the total.
  const int before = destroy->ActiveVoxels;
  dynamite->OnTriggerEnter(*At(1, 1, 1)->myBoxCollider);
  rt.Run(4);
  EXPECT_GT(destroy->ActiveVoxels, before);
  EXPECT_FALSE(At(1, 1, 1)->isStatic);
}

// A block of 2,880 voxels, to blast more of than one frame sets falling.
struct BigBlast : fixtures::DestructionFixture {
  BigBlast() : DestructionFixture({24, 12, 12}) { BuildModel(Box({0, 0, 0}, {24, 10, 12})); }
};

// Every voxel the dynamite catches is pushed, also those set falling in the
// frames after it because the blast caught more than one frame's share.
TEST_F(BigBlast, DynamitePushesEveryCaughtVoxelWhateverFrameItFallsIn) {
  // beyondShare states whether the catch must exceed kVoxelsPerFrame. It is checked below, so a
  // changed share cannot quietly turn the many-frame cases into single-frame ones.
  struct Case {
    float radius;
    bool beyondShare;
  };
  for (const Case c : {Case{0.3f, false}, Case{0.75f, true}, Case{2.0f, true}}) {
    SCOPED_TRACE(c.radius);
    // Built anew for each radius, so that voxels loosened by the previous blast are not counted in
    // this one.
    BuildModel(Box({0, 0, 0}, {24, 10, 12}));
    engine::SceneObject& block = rt.scene().CreateObject("Dynamite");
    block.transform().SetPosition(At(12, 5, 6)->WorldPosition);
    auto& dynamite = block.AddComponent<Dynamit>();
    dynamite.ParentGameobject = &block;
    dynamite.destoryManager = destroy;
    dynamite.VoxelLayerMask = engine::LayerBit(Layers.Static);
    dynamite.radius = c.radius;
    dynamite.Explopower = 10.0f;
    dynamite.OnTriggerEnter(*At(12, 5, 6)->myBoxCollider);
    rt.Run(4 + 3);  // the blast's frames, then three more
    int caught = 0, slow = 0;
    for (VoxelCube* v : constructor->AllVoxels) {
      // The model starts out standing, so each voxel no longer static counts as caught. One that
      // came loose without a push would then show up as slow.
      if (!v->isModel || v->isStatic) continue;
      ++caught;
      auto* body = v->GetComponent<engine::Rigidbody>();
      ASSERT_NE(body, nullptr);
      // Pushed from the blast at 5 to 10 units/s; unpushed, a voxel only
      // falls, at 0.1 units/s and what gravity has added since.
      const Vector3 away = body->position() - block.transform().position();
      // The dot product with the unit direction is the outward speed. The least push is 0.5 * 10 =
      // 5, and the limit of 2.5 is half of that. A body still at the centre has no direction: the
      // length test skips it and keeps normalize from dividing by zero.
      slow += glm::length(away) > 1e-6f && glm::dot(body->velocity(), glm::normalize(away)) < 2.5f;
    }
    EXPECT_EQ(caught > DestroyManager::kVoxelsPerFrame, c.beyondShare) << caught << " caught";
    EXPECT_EQ(slow, 0) << "of " << caught << " caught";
  }
}

TEST_F(Triggers, KillZoneShrinksWhateverEntersAwayInHalfASecond) {
  auto& zone = rt.scene().CreateObject("KillZone").AddComponent<KillByTrigger>();
  // Forty times the usual scale, to show that the shrink takes a set time whatever size it starts
  // from.
  engine::SceneObject& big = rt.scene().CreateObject("big");
  big.transform().SetLocalScale(Vector3(40.0f));
  auto& bigCollider = big.AddComponent<engine::BoxCollider>();
  VoxelCube* voxel = At(0, 0, 0);
  rt.time().timeScale = 0.0f;  // the shrink runs on the tweens' real-time clock
  zone.OnTriggerEnter(bigCollider);
  zone.OnTriggerEnter(*voxel->myBoxCollider);
  rt.Run(15);
  EXPECT_LT(big.transform().localScale().x, 40.0f);
  EXPECT_TRUE(big.activeSelf());
  zone.OnTriggerEnter(bigCollider);  // entering again while shrinking
  rt.Run(15);
  EXPECT_FALSE(voxel->gameObject().activeSelf());
  EXPECT_EQ(voxel->transform().localScale(), Vector3(0.0f));
  // The voxel was gone 30 frames after entering. The big object entered again at frame 15, so by
  // frame 45 it has had 30 frames since then too, and must be gone whether or not the second entry
  // began its shrink afresh.
  rt.Run(15);
  EXPECT_FALSE(big.activeSelf());
  EXPECT_EQ(big.transform().localScale(), Vector3(0.0f));
}

TEST_F(Triggers, LandingOnTheGroundMovesABodyToGrounded) {
  engine::SceneObject& ground = rt.scene().CreateObject("Ground");
  ground.SetLayer(Layers.Ground);
  ground.transform().SetPosition({0.5f, -1.0f, 0.5f});
  // One unit high about y = -1, so the surface the voxel lands on is at y = -0.5.
  ground.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
  ground.AddComponent<GroundCollider>();
  VoxelCube* v = At(3, 0, 3);
  destroy->AssignAndSimulateWithPhysx(v);
  destroy->TurnOnSim(true);
  // Stops at the first step that changes the layer. The limit of 240 steps makes a voxel that
  // never lands fail the expectation instead of hanging the test.
  for (int i = 0; i < 240 && v->gameObject().layer() != Layers.Grounded; ++i) rt.Step();
  EXPECT_EQ(v->gameObject().layer(), Layers.Grounded);

  // Without the layer in the world's table nothing is renamed.
  world.SetLayerName(Layers.Grounded, "Layer 11");
  engine::SceneObject& other = rt.scene().CreateObject("other");
  other.SetLayer(Layers.Dynamic);
  // A collision made by hand with only its object filled in, which lets the handler be called
  // without simulating a second landing.
  engine::Collision hit;
  hit.gameObject = &other;
  ground.GetComponent<GroundCollider>()->OnCollisionEnter(hit);
  EXPECT_EQ(other.layer(), Layers.Dynamic);
}

TEST_F(Triggers, TestTriggerSetsEnteringVoxelsFalling) {
  auto& trigger = rt.scene().CreateObject("TestTrigger").AddComponent<ActivateByTriggerTest>();
  trigger.DestoryManager = destroy;
  VoxelCube* v = At(2, 3, 2);
  // The same collider enters twice, yet the voxel may be counted active only once.
  trigger.OnTriggerEnter(*v->myBoxCollider);
  trigger.OnTriggerEnter(*v->myBoxCollider);
  EXPECT_TRUE(destroy->FakeDynamicsGO.contains(v));
  EXPECT_EQ(destroy->ActiveVoxels, 1);
  engine::SceneObject& wall = rt.scene().CreateObject("wall");
  // The wall has a collider but no VoxelCube, so its entry must leave the count as it was.
  trigger.OnTriggerEnter(wall.AddComponent<engine::BoxCollider>());
  EXPECT_EQ(destroy->ActiveVoxels, 1);
  auto& holder = rt.scene().CreateObject("holder").AddComponent<ActivateByTrigger>();
  EXPECT_EQ(holder.ProjectileController, nullptr);
}

}  // namespace
}  // namespace kestrabo
