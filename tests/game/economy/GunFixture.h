/*
 * Builds a running scene in which gun unlocks, purchases and resets can be tested by what the
 * displays, the hand and the store were told. The constructor gives the save manager its hand,
 * prices and signal listener, registers the guns and buttons with it, and only then steps the
 * runtime once. Gun counters are shared state: the tests change them directly and the manager
 * stores them with the record. A test calls Restore before it sets counters with Own, because
 * Restore hands the record's counters to the owned guns.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/Gun.h"
#include "game/economy/GunHand.h"
#include "game/economy/PowerUp.h"
#include "game/economy/ProjCounter.h"
#include "tests/game/economy/EconomyFixture.h"

namespace kestrabo::test {

// A gun whose display only notes what it was told to show.
struct ShownGun : Gun {
  int texts = 0;              // UpdateText calls
  int shown = 0;              // UpdateProjectile calls
  // Null both before the first call and after a call that hid nobody, so read it together with
  // shown.
  Gun* hidPartner = nullptr;  // the partner the last UpdateProjectile hid
  // Starts at -1 so that a display never told anything differs from one told 0.
  float fill = -1.0f;         // the last SetTimeFill

  void UpdateText() override { ++texts; }
  void UpdateProjectile(Gun* HideBonusPowerUp) override {
    ++shown;
    hidPartner = HideBonusPowerUp;
  }
  void SetTimeFill(float f) override { fill = f; }
};

// The hand the purchases give their gun to, with the kinds' settings.
struct TestHand : GunHand {
  int switches = 0;
  // Replaces the base version without calling it, so a switch takes effect at once and whatever
  // pointer is passed ends up in hand.
  void SwitchGun(Gun* myGunPowerUp) override {
    CurProjectileType = myGunPowerUp;
    ++switches;
  }
};

// The progress manager wired for guns and prices: one gun per kind, the six
// power-up buttons, the gun hand, the difficulty manager and the sound
// manager; what the displays are told is noted.
struct GunFixture : SaveFixture {
  // Guns are created and registered in this order. MachineGun stands before Granade here, while
  // the manager's lists are expected the other way round, so those lists cannot simply follow
  // registration.
  static constexpr ProjectileType kAllKinds[] = {
      ProjectileType::Normal,        ProjectileType::Explosive,      ProjectileType::ShotGun,
      ProjectileType::MachineGun,    ProjectileType::Granade,        ProjectileType::LaserBeam,
      ProjectileType::GoTrouht,      ProjectileType::ExplosiveTMP,   ProjectileType::ShotGunTMP,
      ProjectileType::MachineGunTMP, ProjectileType::GranadeTMP,     ProjectileType::ExplosiveMain,
      ProjectileType::ShotGunMain,   ProjectileType::MachineGunMain, ProjectileType::GranadeMain,
  };

  SoundManager* sound = nullptr;
  TestHand* shooting = nullptr;
  GameDifficultyManager* difficulty = nullptr;
  std::map<ProjectileType, ShownGun*> guns;
  // Inside this struct the plain name Gun means the accessor below, so the class needs its
  // namespace.
  std::vector<kestrabo::Gun*> projShown;  // each onUpdateProjPowerUp, in order

  GunFixture() {
    sound = &rt.scene().CreateObject("sound").AddComponent<SoundManager>();
    sound->AudioSourcePrefab = {"player", [](engine::SceneObject& o) {
                                  o.AddComponent<engine::AudioSource>();
                                  o.AddComponent<AudioSourceController>();
                                }};
    auto clip = [](const char* name) {
      // The 300 zero samples make it silent; the name is what Playing looks for.
      return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<int16_t>(300, 0));
    };
    sound->ItemBuying.myAudios = {clip("coin")};
    sound->BuyingAmmo.myAudios = {clip("ammo")};

    shooting = &rt.scene().CreateObject("shooting").AddComponent<TestHand>();
    difficulty = &rt.scene().CreateObject("difficulty").AddComponent<GameDifficultyManager>();
    difficulty->mySAveLoadMgr = save;
    difficulty->SkinPrices = {100, 200, 300, 400, 500, 600, 700, 800, 900};
    // Indexed by the number of guns already owned, 0 to 4, so four guns need five prices.
    difficulty->GunPrices = {1000, 2000, 3000, 4000, 5000};
    difficulty->AdPrices = {10, 20, 30};
    save->ShotMgr = shooting;
    save->gameDifManager = difficulty;
    save->onUpdateProjPowerUp.Connect([this](kestrabo::Gun* gun) { projShown.push_back(gun); });

    engine::Transform& panel = rt.scene().CreateObject("guns").transform();
    for (ProjectileType kind : kAllKinds) {
      engine::SceneObject& o = rt.scene().CreateObject(std::string(ToString(kind)), &panel);
      auto& gun = o.AddComponent<ShownGun>();
      gun.ProjType = kind;
      // Relies on the four TMP kinds standing next to each other in the enum; a kind inserted
      // between them would count as temporary too.
      gun.IsTemporary = kind >= ProjectileType::ExplosiveTMP && kind <= ProjectileType::GranadeTMP;
      gun.ActivationPrice = 300;
      gun.AmmoPrice = 50;
      if (kind == ProjectileType::Normal) {
        gun.projCounter->Activated = true;
        // A count of -1 means unlimited shots.
        gun.projCounter->Count = -1;
      }
      guns[kind] = &gun;
      save->AllGunsTypes.push_back(&gun);
    }
    // Buttons are added in the order of their enum values, which lets Values use the type as an
    // index into AllPowerups.
    for (int type = 0; type < 6; ++type) {
      auto& p = rt.scene().CreateObject("powerup").AddComponent<PowerUp>();
      p.powerUpValues->powerUpType = static_cast<PowerUpType>(type);
      p.powerUpValues->MaxLevel = 10;
      p.powerUpValues->InitialCost = 100;
      p.powerUpValues->InitialValue = 1.0f;
      p.powerUpValues->MaxValue = 11.0f;
      save->AllPowerups.push_back(&p);
    }
    rt.Step();  // wake everything up
  }

  // Throws for a kind that was not registered, so a wrong kind fails at the call.
  ShownGun& Gun(ProjectileType kind) { return *guns.at(kind); }
  PowerupCurrentValues& Values(PowerUpType type) { return *save->AllPowerups[size_t(type)]->powerUpValues; }
  // The record's counters handed to the owned guns, as at start-up.
  void Restore() { save->UpdateLevelValues(); }
  // Writes the counter directly: no money is taken, nothing is saved and no display is told.
  void Own(ProjectileType kind, int shots) {
    Gun(kind).projCounter->Activated = true;
    Gun(kind).projCounter->Count = shots;
  }
  // Reads x alone, which is enough for the tests' uniform scales of 1 and 0.
  float Scale(ProjectileType kind) { return Gun(kind).transform().localScale().x; }
  // Counts the sound players whose source is playing a clip of this name right now. Objects
  // without a controller, controllers without a source and idle sources are passed over.
  int Playing(const char* clip) {
    int n = 0;
    for (auto& o : rt.scene().objects())
      if (auto* c = o->GetComponent<AudioSourceController>();
          c && c->myAudioSource && c->myAudioSource->playingClip() && c->myAudioSource->playingClip()->name == clip)
        ++n;
    return n;
  }
};

}  // namespace kestrabo::test
