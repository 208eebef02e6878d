/*
 * Builds the sound and music managers as scene objects and hands them their clips from a sound
 * bank. Each builder makes a root object with the manager on it, fills the clip lists, hangs the
 * looping music players below the root and only then ends construction. One table ties each effect
 * type to its name, and both the bank's group names and the filling of the pools go by it. A
 * manager that existed before the call is what the caller gets back.
 */
#include "game/audio/AudioSceneBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"

namespace kestrabo {

namespace {

struct EffectName {
  SoundFXTypes type;
  const char* name;
};

// By value, not pool order: the names are the enumeration's.
constexpr EffectName kEffects[] = {
    {SoundFXTypes::TapToAim, "TapToAim"},
    {SoundFXTypes::TapToAimMissed, "TapToAimMissed"},
    {SoundFXTypes::BallFalling, "BallFalling"},
    {SoundFXTypes::BallHittingWall, "BallHittingWall"},
    {SoundFXTypes::BreakingSound, "BreakingSound"},
    {SoundFXTypes::ItemBuying, "ItemBuying"},
    {SoundFXTypes::Fireworks, "Fireworks"},
    {SoundFXTypes::IconClicking, "IconClicking"},
    {SoundFXTypes::MovingPanelSOund, "MovingPanelSOund"},
    {SoundFXTypes::WinningSound, "WinningSound"},
    {SoundFXTypes::LoosingSound, "LoosingSound"},
    {SoundFXTypes::RumblingSound, "RumblingSound"},
    {SoundFXTypes::BuyIngAmmo, "BuyIngAmmo"},
    {SoundFXTypes::NoAmmo, "NoAmmo"},
    {SoundFXTypes::GetMoney, "GetMoney"},
    {SoundFXTypes::GetStar, "GetStar"},
};

// The player's object is made a child of the owner's transform. Its volume starts at zero, so
// nothing is heard from it until the volume is raised.
engine::AudioSource& MusicPlayer(engine::Scene& scene, const char* name, engine::SceneObject& owner) {
  auto& source = scene.CreateObject(name, &owner.transform()).AddComponent<engine::AudioSource>();
  // Tracks are loops: one plays on for as long as a level lasts.
  source.loop = true;
  source.volume = 0.0f;
  return source;
}

}  // namespace

// TapToAim gives "fx.TapToAim", the group looked up in the bank. A type that is not in the table
// gives an empty string.
std::string SoundFXGroup(SoundFXTypes FXTypes) {
  for (const EffectName& e : kEffects)
    if (e.type == FXTypes) return std::string("fx.") + e.name;
  return {};
}

engine::Template SoundPlayerTemplate() {
  // The source is added first because the controller keeps a pointer to it; both sit on the same
  // object.
  return {"SoundPlayer", [](engine::SceneObject& root) {
            auto& source = root.AddComponent<engine::AudioSource>();
            root.AddComponent<AudioSourceController>().myAudioSource = &source;
          }};
}

void FillSoundPools(SoundManager& manager, const engine::SoundBank& bank) {
  // The pool is used unchecked, so the manager must have one for every type in the table. Whatever
  // clips a pool held are replaced.
  for (const EffectName& e : kEffects) manager.PoolFor(e.type)->myAudios = bank.Clips(SoundFXGroup(e.type));
}

void FillMusicLists(MusicManager& manager, const engine::SoundBank& bank) {
  manager.LevelMusic = bank.Clips("music.LevelMusic");
  manager.BonusLevelMusic = bank.Clips("music.BonusLevelMusic");
}

SoundManager& BuildSoundManager(engine::Scene& scene, const engine::SoundBank& bank) {
  // Looked up before the new object is made, so a non-null result can only be a manager that was
  // already there.
  SoundManager* survivor = SoundManager::instance(scene.runtime()).get();
  // Wakes once its fields are set, as a scene-built object does.
  scene.BeginConstruction();
  engine::SceneObject& root = scene.CreateObject("SoundManager");
  SoundManager& manager = root.AddComponent<SoundManager>();
  manager.AudioSourcePrefab = SoundPlayerTemplate();
  FillSoundPools(manager, bank);
  manager.MusicSource = &MusicPlayer(scene, "MusicSource", root);
  scene.EndConstruction();
  // With an earlier manager present, the caller gets that one, and the clips filled in above
  // belong to the new object, not to it.
  return survivor ? *survivor : manager;
}

SoundManager& BuildSoundManager(engine::Scene& scene, engine::AudioSystem& audio) {
  return BuildSoundManager(scene, audio.bank());
}

MusicManager& BuildMusicManager(engine::Scene& scene, const engine::SoundBank& bank) {
  // As with the sound manager, this has to come before the new component exists.
  MusicManager* survivor = MusicManager::instance(scene.runtime()).get();
  scene.BeginConstruction();
  engine::SceneObject& root = scene.CreateObject("MusicManager");
  MusicManager& manager = root.AddComponent<MusicManager>();
  FillMusicLists(manager, bank);
  // Two separate players under one root, both silent at first; they must be set before
  // construction ends, when the manager wakes.
  manager.MusicSourceA = &MusicPlayer(scene, "MusicSourceA", root);
  manager.MusicSourceB = &MusicPlayer(scene, "MusicSourceB", root);
  scene.EndConstruction();
  return survivor ? *survivor : manager;
}

MusicManager& BuildMusicManager(engine::Scene& scene, engine::AudioSystem& audio) {
  return BuildMusicManager(scene, audio.bank());
}

}  // namespace kestrabo
