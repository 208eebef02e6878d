/*
 * Flies a bonus bird across the view and brings it to one of three ends: hit with a reward, popped
 * without one, or escaped. Intitialize sets the course and counts the bird as spawned, Start
 * shrinks it to nothing and lists it with the BonusManager, and Update moves it and runs the
 * countdown to its removal. Explode chooses the ending and sets Exploding, after which further
 * calls return at once. Tally books the ending a single time, even when OnDestroy is what brings
 * it.
 */
#include "game/birds/BonusController.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/audio/SoundManager.h"
#include "game/birds/BirdBurst.h"
#include "game/birds/BirdCounts.h"
#include "game/birds/BonusManager.h"
#include "game/destruction/SetText.h"
#include "game/economy/LevelState.h"
#include "game/shooting/Animal.h"

namespace kestrabo {

using engine::Vector3;

namespace {

constexpr float kHitVolume = 0.2f;
// Seconds; for a pop they begin after its wait has run out.
constexpr float kBurstToRemoval = 5.0f;

bool NearlyEqual(const Vector3& a, const Vector3& b) {
  // The usual vector tolerance: squared distance below 1e-10.
  const Vector3 d = a - b;
  // A squared distance of 1e-10 is a distance of 0.00001.
  return glm::dot(d, d) < 1e-10f;
}

void PlayHitSound(engine::Runtime& runtime, const Animal* animal) {
  if (!animal) return;
  if (SoundManager* sm = SoundManager::instance(runtime).get()) sm->PlayRandomSoundFX(animal->HitSound, kHitVolume);
}

bool SoundEnabled(engine::Runtime& runtime) {
  const SoundManager* sound = SoundManager::instance(runtime).get();
  return sound && sound->EnableSound;
}

}  // namespace

void BonusController::Intitialize(const Vector3& StartPosition, float _RandomOffset, engine::Transform* CameraTransform,
                                  const Vector3& XYDistance, float TextRotation, SaveLoadManager* _saveloadMgr,
                                  BirdType _CurrentBird, LevelState* _myLevelMGR) {
  CurrentAnimal = EnableAnimal(_CurrentBird);
  if (CurrentAnimal && SoundEnabled(runtime())) CurrentAnimal->PlaySoundRepateadly(Animal::AnimalSound::RepeatingIdle);
  if (BonusTextGO) BonusTextGO->transform().SetLocalEulerAngles(Vector3(0.0f, TextRotation, 0.0f));
  _startPosition = StartPosition;
  CameraT = CameraTransform;
  movingSpeed = XYDistance.x;
  speedUpDown = XYDistance.y;
  distanceUpDown = XYDistance.z;
  mySaveLoadMgr = _saveloadMgr;
  myLevelMGR = _myLevelMGR;
  RandomOffset = _RandomOffset;
  // The counts are taken once, so a second call does not count the bird twice. Tally later goes
  // through this pointer and needs no manager; without counts the bird stays out of the totals.
  if (BonusManager* manager = BonusManager::instance(runtime()).get(); manager && manager->counts && !counts_) {
    counts_ = manager->counts;
    ++counts_->spawned;
    ++counts_->flying;
  }
}

Animal* BonusController::EnableAnimal(BirdType kind) {
  Animal* shown = nullptr;
  for (Animal* a : AllAnimalsToShoot) {
    if (!a) continue;
    const bool match = a->thisBird == kind;
    a->gameObject().SetActive(match);
    if (match) shown = a;
  }
  return shown;
}

void BonusController::Start() {
  elapsedWaitTime = 0.0f;
  elapsedTime = 0.0f;
  Exploding = false;
  if (BonusManager* manager = BonusManager::instance(runtime()).get()) manager->CurrentBonuses.push_back(this);
  // The full scale must be read before it is zeroed, since Update grows the bird back to it.
  _endScale = transform().localScale();
  transform().SetLocalScale(Vector3(0.0f));
}

void BonusController::Update() {
  const float dt = Component::time().deltaTime;
  if (Exploding) {
    // A wait other than 0 means a pop that has yet to burst; setting it to 0 after the burst hands
    // over to the removal countdown.
    if (WaitTimeTime != 0.0f) {
      elapsedWaitTime += dt;
      if (elapsedWaitTime > WaitTimeTime) {
        PlayHitSound(runtime(), CurrentAnimal);
        Burst();
        WaitTimeTime = 0.0f;
      }
    } else {
      elapsedTime += dt;
      // A dismissed bird has ExplodeInTime 0, so it goes on the first Update after its dismissal.
      if (elapsedTime >= ExplodeInTime) {
        if (BonusManager* manager = BonusManager::instance(runtime()).get()) std::erase(manager->CurrentBonuses, this);
        scene().Destroy(gameObject());
        return;
      }
    }
  }

  if (MoveOnSinus) {
    time += dt;
    const Vector3 old = transform().localPosition();
    // The height comes from the total flight time, not from the last height, so it cannot drift:
    // an offset of 3 and an amplitude of 2 keep it between 1 and 5.
    transform().SetLocalPosition(
        Vector3(old.x + movingSpeed * dt, std::sin(speedUpDown * time) * distanceUpDown + RandomOffset, old.z));
    const BonusManager* manager = BonusManager::instance(runtime()).get();
    // Without a manager the bird counts as outside the view.
    ScaleDown = !(manager && manager->CheckLeftRigthCameraSide(transform().position()));
    if (ScaleUp) {
      scaleUpTime += dt;
      transform().SetLocalScale(
          glm::mix(Vector3(0.0f), _endScale, engine::Mathf::Clamp01(scaleUpTime / ScaleUpDownInTime)));
      if (NearlyEqual(transform().localScale(), _endScale)) ScaleUp = false;
    }
    // Growing in comes first: a bird that starts beyond the edge reaches its full scale before it
    // may shrink.
    if (ScaleDown && !ScaleUp) {
      scaleDownTime += dt;
      transform().SetLocalScale(
          glm::mix(_endScale, Vector3(0.0f), engine::Mathf::Clamp01(scaleDownTime / ScaleUpDownInTime)));
    }
    // Zero scale alone is not enough to dismiss it, as a new bird starts at zero too; it must also
    // be outside the view.
    if (!NearlyEqual(transform().localScale(), Vector3(0.0f)) || !ScaleDown) return;
  }
  // Shrunk to nothing outside the view, or told to stop flying.
  if (!Exploding) Explode(true, 0.0f, true);
}

void BonusController::OnCollisionEnter(const engine::Collision& /*collision*/) {
  // A bird pays once: a second pellet of the same burst meets a bird that
  // is already bursting.
  if (Exploding) return;
  Explode(false, 0.0f, false);
}

void BonusController::Explode(bool OnlyPop, float RandomWaitTime, bool JustRemove) {
  // Already on its way out: it neither pays nor bursts again.
  if (Exploding) return;
  if (CurrentAnimal) CurrentAnimal->StopPlaySoundRepateadly();
  if (!OnlyPop) {
    PlayHitSound(runtime(), CurrentAnimal);
    Burst();
    const LevelType kind =
        myLevelMGR && myLevelMGR->ThisLevelSettings ? myLevelMGR->ThisLevelSettings->levelType : LevelType::NONE;
    // The reward drawn and the reward paid can differ, so the tally below takes the returned one.
    const BonusType paid = ActivateBonus(GiveMeBonus(kind));
    ExplodeInTime = kBurstToRemoval;
    Exploding = true;
    WaitTimeTime = 0.0f;
    Tally(Ending::Hit, paid);
  } else if (JustRemove) {
    Exploding = true;
    ExplodeInTime = 0.0f;
    Tally(Ending::Escaped);
  } else {
    if (BonusTextGO) BonusTextGO->SetActive(true);
    Exploding = true;
    ExplodeInTime = kBurstToRemoval;
    // The pop is tallied now but shown later: with a wait of 0.4 the bird flies on for 0.4
    // seconds, bursts in Update and is removed about 5 seconds after that. A projectile meeting it
    // meanwhile pays nothing, as Exploding is already set.
    WaitTimeTime = RandomWaitTime;
    Tally(Ending::Popped);
  }
}

void BonusController::OnDestroy() {
  // A bird still in the air when its scene goes has flown off for good.
  if (!tallied_) Tally(Ending::Escaped);
}

void BonusController::Tally(Ending how, BonusType paid) {
  if (tallied_) return;
  tallied_ = true;
  if (!counts_) return;
  BirdCounts& c = *counts_;
  // Undoes the increment from Intitialize; together with the one ending counted below, this keeps
  // the endings and the birds in flight adding up to those spawned.
  --c.flying;
  switch (how) {
    case Ending::Hit:
      ++c.hit;
      ++c.hitsThisLevel;
      ++c.rewards[paid];
      break;
    case Ending::Escaped:
      ++c.escaped;
      break;
    case Ending::Popped:
      ++c.popped;
      break;
  }
}

void BonusController::Burst() {
  if (RenderGameOBject) RenderGameOBject->SetActive(false);
  PlayBirdBurst(ParticleEffects);
  // What is left flies on unseen until it is removed: it must neither stop
  // shots nor take the aim's marker.
  if (auto* collider = GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
}

void BonusController::ShowBonusText(const std::string& text) {
  if (BonusText) BonusText->ShowText(text);
}

}  // namespace kestrabo
