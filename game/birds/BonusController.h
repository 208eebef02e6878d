#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "game/common/BirdType.h"
#include "game/common/BonusType.h"
#include "game/common/LevelType.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace kestrabo {

class Animal;
class LevelState;
class SaveLoadManager;
class SetText;
struct BirdCounts;

// One bonus bird: it shows one of the five bird models, flies across the
// view on a sine wave in the camera's frame, grows in at the edge and
// shrinks away once outside, and when a projectile meets it, bursts and
// pays a reward drawn from the list of the current level kind.
class BonusController : public engine::Component {
 public:
  float elapsedTime = 0.0f;
  float WaitTimeTime = 0.0f;  // delay of a pop, seconds; 0 once it has burst
  float elapsedWaitTime = 0.0f;
  float ExplodeInTime = 0.0f;              // from the burst to the removal
  bool Exploding = false;                  // hit, popped or dismissed: counting down to its removal
  std::vector<Animal*> AllAnimalsToShoot;  // one model per BirdType
  LevelState* myLevelMGR = nullptr;
  SaveLoadManager* mySaveLoadMgr = nullptr;
  engine::SceneObject* BonusTextGO = nullptr;  // hidden until there is something to say
  SetText* BonusText = nullptr;
  engine::ParticleSystem* ParticleEffects = nullptr;
  engine::Rigidbody* RBD = nullptr;
  engine::SceneObject* RenderGameOBject = nullptr;
  engine::Transform* CameraT = nullptr;
  Animal* CurrentAnimal = nullptr;
  float speedUpDown = 1.0f;        // radians per second of the wave
  float distanceUpDown = 1.0f;     // amplitude of the wave
  float movingSpeed = 1.0f;        // sideways, units per second (negative: leftwards)
  float ScaleUpDownInTime = 1.0f;  // growing in and shrinking away, seconds
  engine::Vector3 _startPosition{0.0f};
  engine::Vector3 _endScale{1.0f};
  float time = 0.0f;  // seconds of flight
  bool ScaleUp = true;
  bool ScaleDown = false;
  float scaleDownTime = 0.0f;
  float scaleUpTime = 0.0f;
  float RandomOffset = 0.0f;  // height of the wave's centre line
  bool MoveOnSinus = true;    // false: dismissed on its next frame

  // XYDistance: x the sideways speed, y the wave's speed, z its amplitude.
  void Intitialize(const engine::Vector3& StartPosition, float _RandomOffset, engine::Transform* CameraTransform,
                   const engine::Vector3& XYDistance, float TextRotation, SaveLoadManager* _saveloadMgr,
                   BirdType _CurrentBird, LevelState* _myLevelMGR);
  Animal* EnableAnimal(BirdType kind);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDestroy() override;

  // A hit (OnlyPop false) bursts and pays; a pop bursts after
  // RandomWaitTime without reward; JustRemove dismisses it silently.
  void Explode(bool OnlyPop, float RandomWaitTime, bool JustRemove);

  BonusType GiveMeBonus(LevelType CurrentLevel);
  // Runs the reward and shows its text; returns what was paid after the
  // fallbacks to coins.
  BonusType ActivateBonus(BonusType bonusType);
  BonusType ActivateMoneyBonus();
  BonusType AddAmmo();
  BonusType TemporaryGun();
  BonusType AddGun();
  BonusType UnlockAnimal();

 private:
  enum class Ending { Hit, Escaped, Popped };
  void Tally(Ending how, BonusType paid = BonusType::Money);
  // Hides the bird behind its puff of feathers.
  void Burst();
  void ShowBonusText(const std::string& text);
  bool tallied_ = false;
  BirdCounts* counts_ = nullptr;  // the run's tally, which outlives the scene
};

}  // namespace kestrabo
