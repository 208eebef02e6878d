#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/autoplay/BlastWitness.h"
#include "game/autoplay/InvariantChecker.h"
#include "game/autoplay/RunStats.h"
#include "game/autoplay/StuckWatch.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelCube.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

struct InvariantFixture : GameSceneFixture {
  void SetUp() override {
    GameSceneFixture::SetUp();
    resources.checkInvariants = true;
    resources.startLevel = 1;  // past the first level's demonstration
    ASSERT_TRUE(OpenWithTheViewStill());
    ASSERT_NE(scene.invariants, nullptr);
    Step(2);
  }
  std::vector<VoxelCube*> Standing() {
    std::vector<VoxelCube*> out;
    engine::Transform& model = *scene.constructor->ModelVoxelsParent;
    for (int i = 0; i < model.childCount(); ++i)
      if (auto* v = model.GetChild(i)->gameObject().GetComponent<VoxelCube>(); v && v->isStatic) out.push_back(v);
    return out;
  }
  std::vector<std::string> Broken(const char* invariant) const {
    std::vector<std::string> out;
    for (const auto& v : resources.stats->findings.invariantViolations)
      if (v.invariant == invariant) out.push_back(v.detail);
    return out;
  }
  float VoxelSize() const { return scene.constructor->voxelDatabase->voxelSize; }
};

// (a) Every enabled collider belongs to something that may have one: the
// level as it stands passes; a knocked voxel whose collider stays behind, a
// standing voxel moved out of the model and an invisible standing voxel are
// each named.
TEST_F(InvariantFixture, CollidersLeftBehindByKnockedOrMisplacedVoxelsAreNamed) {
  EXPECT_TRUE(scene.invariants->StrayColliders().empty());
  std::vector<VoxelCube*> standing = Standing();
  ASSERT_GE(standing.size(), 3u);
  standing[0]->isStatic = false;  // knocked, yet no body and its colliders on
  standing[1]->transform().SetParent(nullptr, true);
  standing[2]->meshRenderer->SetEnabled(false);
  const std::vector<std::string> stray = scene.invariants->StrayColliders();
  auto names = [&](const char* why) {
    int n = 0;
    for (const std::string& s : stray) n += s.find(why) != std::string::npos;
    return n;
  };
  EXPECT_EQ(names("a knocked voxel's collider left standing"), 2) << "its box and its sphere";
  EXPECT_EQ(names("a standing voxel outside the model"), 2);
  EXPECT_EQ(names("an invisible standing voxel"), 2);
  EXPECT_EQ(stray.size(), 6u);
}

// (b) A blast holding standing voxels knocks one at least: a blast on a
// voxel whose colliders are off (nothing can find it) breaks the rule; a
// blast that knocks its voxel does not.
TEST_F(InvariantFixture, ABlastThatHoldsStandingVoxelsAndKnocksNoneIsListed) {
  auto* witness = scene.stuckWatch->gameObject().GetComponent<BlastWitness>();
  ASSERT_NE(witness, nullptr);
  std::vector<VoxelCube*> standing = Standing();
  ASSERT_GE(standing.size(), 2u);
  VoxelCube& sealed = *standing.front();
  VoxelCube& plain = *standing.back();
  sealed.myBoxCollider->SetEnabled(false);
  sealed.mySphereCollider->SetEnabled(false);
  witness->Blast(sealed.transform().position(), 0.5f * VoxelSize());
  witness->Blast(plain.transform().position(), 0.5f * VoxelSize());
  scene.destroyManager->AssingPhysicsOfFaker({&plain}, AsingPhysics::OnlyFake, 0);
  Step(4);
  const std::vector<std::string> broken = Broken("blast");
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("held 1 standing voxels and knocked none"), std::string::npos) << broken[0];
}

// (c) The books: coins as found, plus what each source paid, less what was
// spent, are the coins held; coins never go below none.
TEST_F(InvariantFixture, CoinsThatAppearOrGoNegativeBreakTheBooks) {
  DataToSave& record = *scene.saveLoad->LastSavedData;
  EXPECT_FALSE(scene.invariants->Books());
  scene.saveLoad->IncreaseMoneyAndSave(40, false, CoinSource::Bonus);
  EXPECT_FALSE(scene.invariants->Books()) << "coins paid through the manager are booked";
  record.Money += 7;  // from nowhere
  ASSERT_TRUE(scene.invariants->Books());
  EXPECT_NE(scene.invariants->Books()->find("are held"), std::string::npos);
  Step(1);
  EXPECT_EQ(Broken("books").size(), 1u);
  record.Money = -3;
  EXPECT_EQ(*scene.invariants->Books(), "the coins are -3");
  Step(1);
  EXPECT_EQ(Broken("books").size(), 2u) << "a changed break is listed again, an unchanged one not";
}

// (d) The store holds the game's record: a change made without a save is named.
TEST_F(InvariantFixture, ARecordChangedWithoutASaveDiffersFromTheStore) {
  scene.saveLoad->Save();
  EXPECT_FALSE(scene.invariants->StoreDiffers());
  scene.saveLoad->LastSavedData->GameLevel += 1;
  const std::optional<std::string> differs = scene.invariants->StoreDiffers();
  ASSERT_TRUE(differs);
  EXPECT_NE(differs->find("GameLevel"), std::string::npos) << *differs;
  scene.saveLoad->Save();
  EXPECT_FALSE(scene.invariants->StoreDiffers());
}

}  // namespace
}  // namespace kestrabo::test
