#pragma once
#include <string>

#include "engine/core/Template.h"
#include "game/common/SoundFXTypes.h"

namespace engine {
class AudioSystem;
class Scene;
class SoundBank;
}  // namespace engine

namespace kestrabo {

class MusicManager;
class SoundManager;

// The audio objects of the game scene, filled from the sound bank so that
// scene assembly never has to know group names.
//
// Bank groups: effect pools are "fx.<SoundFXTypes name>" (the BuyingAmmo
// pool reads "fx.BuyIngAmmo"), music lists "music.LevelMusic" and
// "music.BonusLevelMusic". A group missing from the bank leaves its pool
// empty, which plays nothing.

// The bank group of an effect; empty outside the enumeration.
std::string SoundFXGroup(SoundFXTypes FXTypes);

// The throw-away player: an audio source and the controller that plays one
// clip on it and removes the object afterwards.
engine::Template SoundPlayerTemplate();

// Fills every effect pool from the bank, replacing what was there.
void FillSoundPools(SoundManager& manager, const engine::SoundBank& bank);
// Fills both track lists from the bank, replacing what was there.
void FillMusicLists(MusicManager& manager, const engine::SoundBank& bank);

// Build a complete manager object ("SoundManager" with its silent secondary
// music source, "MusicManager" with two looping players) at the scene's
// root. When the scene is built again (a reload) while a manager survives
// from before, the new one removes itself on waking, and the survivor is
// returned instead: what the returned reference gets wired to stays live.
SoundManager& BuildSoundManager(engine::Scene& scene, const engine::SoundBank& bank);
SoundManager& BuildSoundManager(engine::Scene& scene, engine::AudioSystem& audio);
MusicManager& BuildMusicManager(engine::Scene& scene, const engine::SoundBank& bank);
MusicManager& BuildMusicManager(engine::Scene& scene, engine::AudioSystem& audio);

}  // namespace kestrabo
