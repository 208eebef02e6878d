#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoShopper.h"
#include "game/autoplay/BotFinger.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"
#include "game/economy/ProjCounter.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

using engine::NextFrame;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kFinger = 7;      // a pointer id of its own, apart from the mouse's
constexpr int kAimFrames = 48;  // frames of one drag at most
constexpr int kBirdHoldFrames = 6;

bool IsMachineGunKind(ProjectileType k) {
  return k == ProjectileType::MachineGun || k == ProjectileType::MachineGunTMP || k == ProjectileType::MachineGunMain;
}

// Buttons that keep the game going, best first: take the reward, decline
// the offer, close the card.
// A name matches when it starts with the word ("ClaimButton", "No thanks").
int PanelButtonRank(const std::string& name) {
  static const char* const kNames[] = {"Claim", "NoThanks", "No thanks", "Skip", "Continue", "Close", "Ok", "No"};
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    const std::string word = kNames[i];
    if (name.compare(0, word.size(), word) != 0) continue;
    // "No" must not take "Normal": the word ends where the name does or at a non-lower-case letter.
    if (name.size() == word.size() || !std::islower(static_cast<unsigned char>(name[word.size()]))) return i;
  }
  return -1;
}

void CollectButtons(engine::Transform& t, std::vector<engine::Button*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* b = t.gameObject().GetComponent<engine::Button>()) out.push_back(b);
  for (int i = 0; i < t.childCount(); ++i) CollectButtons(*t.GetChild(i), out);
}

}  // namespace

void AutoPlayer::Awake() {
  random_.InitState(seed ^ 0x5EEDB07u);
}

void AutoPlayer::Start() {
  StartRoutine(Play());
}

engine::EventSystem& AutoPlayer::events() {
  return runtime().eventSystem();
}

BotFinger AutoPlayer::touch() {
  return BotFinger(runtime().input(), kFinger);
}

Vector2 AutoPlayer::Solve(const Vector2& finger, const Vector3& aimNow, const Vector3& perPixelX,
                          const Vector3& perPixelY, const Vector3& target) {
  // Least squares over the aim's plane: the aim can only move within it.
  const Vector3 e = target - aimNow;
  const float a = glm::dot(perPixelX, perPixelX), b = glm::dot(perPixelX, perPixelY),
              c = glm::dot(perPixelY, perPixelY);
  const float det = a * c - b * b;
  if (std::abs(det) < 1e-12f) return finger;
  const float rx = glm::dot(perPixelX, e), ry = glm::dot(perPixelY, e);
  return finger + Vector2((c * rx - b * ry) / det, (a * ry - b * rx) / det);
}

Vector2 AutoPlayer::ClampToScreen(Vector2 p) const {
  const engine::Vector2Int size = runtime().eventSystem().screenSize();
  p.x = std::clamp(p.x, 1.0f, float(size.x) - 1.0f);
  p.y = std::clamp(p.y, 1.0f, float(size.y) - 1.0f);
  return p;
}

bool AutoPlayer::LevelOver() const {
  return levelManager &&
         (levelManager->CurrentLevelFinished || levelManager->CurrentLevelFailed || levelManager->ShowFailedPanel);
}

bool AutoPlayer::ShotAwaited() const {
  return aimPanel && aimPanel->gameObject().activeInHierarchy() && aimPanel->localScale().x > 0.999f && aim &&
         aim->gameObject().activeInHierarchy() && !aim->Dragging && runtime().time().timeScale > 0.0f &&
         // While the interface takes no touches (the aiming demonstration),
         // its panel is what waits for a tap.
         engine::CanvasGroup::Resolve(aim->gameObject()).blocksRaycasts &&
         !LevelOver();  // a closed level's panels wait for a tap, not a shot
}

VoxelCube* AutoPlayer::PickVoxel() {
  standing_.clear();
  if (!constructor || !constructor->ModelVoxelsParent) return nullptr;
  engine::Transform& model = *constructor->ModelVoxelsParent;
  for (int i = 0; i < model.childCount(); ++i) {
    engine::SceneObject& o = model.GetChild(i)->gameObject();
    if (!o.activeInHierarchy()) continue;
    if (auto* v = o.GetComponent<VoxelCube>(); v && v->isStatic) standing_.push_back(v);
  }
  if (standing_.empty()) return nullptr;
  if (person()) {
    MapStanding();
    // A person aims at what they see: a few voxels are looked at in turn,
    // the first one in view and not hidden behind others is taken. When
    // none is, the model is all behind something: any voxel will do.
    constexpr int kLooks = 48;
    for (int i = 0; i < kLooks; ++i) {
      VoxelCube* v = standing_[static_cast<size_t>(random_.Range(0, static_cast<int>(standing_.size())))];
      if (Seen(*v)) return v;
    }
  }
  return standing_[static_cast<size_t>(random_.Range(0, static_cast<int>(standing_.size())))];
}

int64_t AutoPlayer::CellKey(const engine::Vector3Int& c) {
  constexpr int64_t kSide = 1 << 16;
  return (static_cast<int64_t>(c.x) + kSide / 2) * kSide * kSide + (static_cast<int64_t>(c.y) + kSide / 2) * kSide +
         (static_cast<int64_t>(c.z) + kSide / 2);
}

void AutoPlayer::MapStanding() {
  occupied_.clear();
  for (const VoxelCube* v : standing_) occupied_.insert(CellKey(v->vector3DPosition));
}

bool AutoPlayer::Seen(const VoxelCube& voxel) {
  if (!camera) return true;
  const Vector3 at = voxel.transform().position();
  const Vector3 view = camera->WorldToViewportPoint(at);
  if (view.z <= 0.0f || view.x < 0.05f || view.x > 0.95f || view.y < 0.05f || view.y > 0.95f) return false;
  // Walked back from the voxel to the eye through the grid of the standing
  // model: another standing voxel on the way hides it. The grid, not the
  // physics world, is asked: a query would change when the world takes its
  // pending changes, and a replay, which runs no bot, would part from the run.
  const engine::Transform& t = voxel.transform();
  const float size = std::max(t.lossyScale().x, 1e-4f);  // a cell, in world units
  const Vector3 eye = camera->transform().position();
  const float distance = glm::distance(eye, at);
  if (distance < 1e-4f) return true;
  // The way to the eye in cells of the grid, whichever way the grid lies.
  const Vector3 step = glm::inverse(t.rotation()) * ((eye - at) / distance);
  // The model is a few dozen cells across: past that, nothing stands.
  const float limit = std::min(distance / size, 128.0f);
  for (float cells = 0.5f; cells < limit; cells += 1.0f / 3.0f) {
    const Vector3 off = step * cells;
    const engine::Vector3Int cell = voxel.vector3DPosition + engine::Vector3Int(static_cast<int>(std::lround(off.x)),
                                                                                static_cast<int>(std::lround(off.y)),
                                                                                static_cast<int>(std::lround(off.z)));
    if (cell != voxel.vector3DPosition && occupied_.count(CellKey(cell))) return false;
  }
  return true;
}

engine::Routine AutoPlayer::MaybeSwitchGun() {
  Gun* inHand = shooting ? shooting->CurProjectileType : nullptr;
  // A player with an empty gun in hand takes another before pulling.
  const bool empty = inHand && inHand->projCounter && inHand->projCounter->Count == 0;
  // A person now and then takes a gun without a look at its counter.
  const bool takeEmpty = person() && random_.value() < habits.emptyGunChance;
  if (!empty && !takeEmpty && random_.Range(0.0f, 1.0f) >= gunSwitchChance) co_return;
  std::vector<UIPowerUpShower*> owned, emptyOwned;
  for (UIPowerUpShower* g : guns) {
    if (!g || g == inHand || !g->gameObject().activeInHierarchy() || !g->projCounter) continue;
    if (!g->projCounter->Activated) continue;
    auto* button = g->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) continue;
    if (g->transform().localScale().x < 0.99f) continue;  // still growing in
    if (g->projCounter->Count != 0)
      owned.push_back(g);
    else if (takeEmpty)
      emptyOwned.push_back(g);
  }
  if (!emptyOwned.empty()) owned.swap(emptyOwned);
  if (owned.empty()) co_return;
  UIPowerUpShower* pick = owned[static_cast<size_t>(random_.Range(0, static_cast<int>(owned.size())))];
  if (pick->projCounter->Count == 0) ++emptyGunPicks;
  auto* rect = pick->GetComponent<engine::RectTransform>();
  if (!rect) co_return;
  const Vector2 at = rect->screenRect().center();
  // Only a button that is really on top under the finger is tapped.
  engine::RaycastResult hit = events().Raycast(at);
  if (!hit.isValid() || !hit.gameObject ||
      engine::EventSystem::GetEventHandler(hit.gameObject,
                                           engine::EventSystem::HandlerBit(engine::EventSystem::Event::PointerClick)) !=
          &pick->gameObject())
    co_return;
  touch().Tap(at);
  ++gunTaps;
  co_await NextFrame{};
  co_await NextFrame{};
}

engine::Routine AutoPlayer::Shoot() {
  // A standing voxel of the model, now and then a passing bird instead;
  // with no model (a bird season), a bird, or else somewhere in the sky
  // over the lawn.
  VoxelCube* voxel = PickVoxel();
  FollowBird(nullptr);
  if ((!voxel || random_.value() < passingBirdChance) && FollowBird(PickBird())) {
    voxel = nullptr;
    ++birdShots;
  }
  const bool leading = static_cast<bool>(bird_);
  Vector3 fixedTarget(0.0f);
  if (!voxel && !leading && !PickSkyTarget(fixedTarget)) co_return;
  auto* handleRect = aim->GetComponent<engine::RectTransform>();
  if (!handleRect) co_return;
  const bool stream =
      shooting && shooting->CurProjectileType && IsMachineGunKind(shooting->CurProjectileType->ProjType);

  Vector2 finger = handleRect->screenRect().center();
  const Vector2 pressAt = finger;
  touch().Down(finger);
  co_await NextFrame{};
  // Past the drag threshold, then two probes that measure how the aim
  // follows the finger; the mapping is affine, so they give it exactly.
  const float threshold = events().dragThresholdPixels() + 4.0f;
  finger = ClampToScreen(finger + Vector2(0.0f, threshold));
  touch().Move(finger);
  co_await NextFrame{};
  if (!aim->Dragging) {  // the press went elsewhere (a panel came up)
    touch().Up(finger);
    co_await NextFrame{};
    co_return;
  }
  const float probe = 12.0f;
  const Vector3 a0 = aim->TargetBeforeRaycast;
  finger.x += probe;
  touch().Move(finger);
  co_await NextFrame{};
  const Vector3 a1 = aim->TargetBeforeRaycast;
  finger.y += probe;
  touch().Move(finger);
  co_await NextFrame{};
  const Vector3 a2 = aim->TargetBeforeRaycast;
  const Vector3 perX = (a1 - a0) / probe, perY = (a2 - a1) / probe;

  const Vector3 normal = glm::cross(perX, perY);
  const float step = 0.5f * (constructor && constructor->voxelDatabase ? constructor->voxelDatabase->voxelSize : 0.1f);
  bool onTarget = false;
  // Where the line from the aim ray's origin through a point crosses the
  // aim's plane: aiming there sends the ray straight at the point.
  auto onPlane = [&](Vector3 target) {
    if (glm::length(normal) > 1e-12f) {
      const Vector3 from = aim->AimRayOrigin();
      const float denom = glm::dot(normal, target - from);
      if (std::abs(denom) > 1e-9f)
        target = from + (target - from) * (glm::dot(normal, aim->TargetBeforeRaycast - from) / denom);
    }
    return target;
  };
  if (person() && !stream && !leading) {
    // A person pulls towards where the aim should go, misses it by a
    // little, looks at the preview a moment and lets go, uncorrected.
    const Vector3 wanted = voxel ? voxel->transform().position() : fixedTarget;
    const Vector2 want = ClampToScreen(Solve(finger, aim->TargetBeforeRaycast, perX, perY, onPlane(wanted)));
    const Vector2 end = ClampToScreen(habits.Miss(random_, pressAt, want));
    const Vector2 from = finger;
    const int moveFrames = random_.Range(8, 20);
    for (int i = 1; i <= moveFrames && aim->Dragging; ++i) {
      finger = from + (end - from) * (static_cast<float>(i) / static_cast<float>(moveFrames));
      touch().Move(finger);
      co_await NextFrame{};
    }
    const int look = random_.Range(10, 30);
    for (int i = 0; i < look && aim->Dragging && !LevelOver(); ++i) co_await NextFrame{};
    onTarget = aim->Hitted && glm::length(onPlane(wanted) - aim->TargetBeforeRaycast) < step;
  } else {
    int framesOnTarget = 0;
    const int frames = stream ? machineGunHoldFrames : kAimFrames;
    for (int i = 0; i < frames; ++i) {
      if (!aim->Dragging) break;
      if (stream &&
          (LevelOver() || !shooting->CurProjectileType || shooting->CurProjectileType->projCounter->Count == 0))
        break;  // the stream has nothing left to do
      // A voxel that starts to fall while aimed at is no target any more.
      if (voxel && !voxel->isStatic && !(voxel = PickVoxel()) && !PickSkyTarget(fixedTarget)) break;
      // A bird that another shot has brought down, or that has flown off, gives
      // way to another, or to the model.
      if (leading && (!bird_ || bird_->Exploding) && !FollowBird(PickBird()) && !voxel && !(voxel = PickVoxel()) &&
          !PickSkyTarget(fixedTarget))
        break;
      const Vector3 target = onPlane(bird_ ? LeadBird(*bird_) : voxel ? voxel->transform().position() : fixedTarget);
      const Vector3 aimNow = aim->TargetBeforeRaycast;
      // A bird moves on while aimed at: near its lead point is good enough.
      onTarget = glm::length(target - aimNow) < (bird_ ? 3.0f * step : step) && aim->Hitted;
      if (stream && i % 12 == 11) {
        // A stream sweeps on to the next voxel.
        if (VoxelCube* next = PickVoxel())
          voxel = next;
        else if (!voxel)
          PickSkyTarget(fixedTarget);
      }
      // A stream sweeps and a bird's lead moves on: the finger follows them.
      if (!onTarget || stream || bird_) {
        Vector2 next = ClampToScreen(Solve(finger, aimNow, perX, perY, target));
        // A person's stream wavers round the voxel it sweeps to.
        if (person() && stream && next != finger) next = ClampToScreen(habits.Miss(random_, pressAt, next));
        if (next != finger) {
          finger = next;
          touch().Move(finger);
        }
      }
      // On the voxel, and the preview has had its moment, as a player would
      // look; a bird is let go sooner, before it changes course.
      if (onTarget && !stream && ++framesOnTarget >= (bird_ ? kBirdHoldFrames : aimHoldFrames)) break;
      co_await NextFrame{};
    }
  }
  // A level that ended under the finger (its last voxels fell meanwhile)
  // fires nothing at the release: that drag is no shot.
  const bool fires = !LevelOver();
  touch().Up(finger);
  if (fires) ++shotsAimed;
  if (fires && onTarget) ++shotsOnTarget;
  co_await NextFrame{};
  // A person may turn the animal at once, to see the shot land from
  // another side, while it is still in the air.
  if (fires && person() && random_.value() < habits.swipeAfterShotChance) {
    for (int i = random_.Range(2, 8); i > 0; --i) co_await NextFrame{};
    co_await Swipe();
  }
}

engine::Routine AutoPlayer::Swipe() {
  if (!aimPanel || !aim) co_return;
  const engine::Vector2Int size = events().screenSize();
  // Over the middle of the screen, well above the handle: the aim panel
  // takes the drag there and turns the view.
  Vector2 at(static_cast<float>(size.x) * random_.Range(0.3f, 0.7f),
             static_cast<float>(size.y) * random_.Range(0.4f, 0.65f));
  const float dx = habits.SwipePixels(random_);
  const int steps = random_.Range(6, 14);
  engine::RaycastResult hit = events().Raycast(at);
  if (!hit.isValid() || !hit.gameObject ||
      engine::EventSystem::GetEventHandler(
          hit.gameObject, engine::EventSystem::HandlerBit(engine::EventSystem::Event::Drag)) != &aimPanel->gameObject())
    co_return;
  touch().Down(at);
  co_await NextFrame{};
  const Vector2 from = at;
  for (int i = 1; i <= steps; ++i) {
    at = ClampToScreen(from + Vector2(dx * static_cast<float>(i) / static_cast<float>(steps), 0.0f));
    touch().Move(at);
    co_await NextFrame{};
  }
  touch().Up(at);
  ++swipes;
  co_await NextFrame{};
}

BonusController* AutoPlayer::PickBird() {
  const BonusManager* manager = BonusManager::instance(runtime()).get();
  if (!manager) return nullptr;
  std::vector<BonusController*> inView;
  for (const engine::Ref<BonusController>& b : manager->CurrentBonuses)
    if (b && !b->Exploding && !b->ScaleUp && manager->CheckLeftRigthCameraSide(b->transform().position()))
      inView.push_back(b.get());
  if (inView.empty()) return nullptr;
  return inView[static_cast<size_t>(random_.Range(0, static_cast<int>(inView.size())))];
}

bool AutoPlayer::FollowBird(BonusController* bird) {
  bird_ = bird;
  if (bird) birdLast_ = bird->transform().position();
  birdVelocity_ = Vector3(0.0f);
  return bird != nullptr;
}

Vector3 AutoPlayer::LeadBird(const BonusController& bird) {
  const Vector3 now = bird.transform().position();
  const float dt = runtime().time().deltaTime;
  if (dt > 0.0f && now != birdLast_) birdVelocity_ = (now - birdLast_) / dt;
  birdLast_ = now;
  const BallTrajectory* trajectory = BallTrajectory::Instance(gameObject().scene()).get();
  const float flight = trajectory ? trajectory->InTime : 1.0f;
  return now + birdVelocity_ * flight;
}

bool AutoPlayer::PickSkyTarget(Vector3& target) {
  if (!aim || !aim->ObjectExtendBounds) return false;
  const engine::Transform& base = aim->ObjectExtendBounds->transform();
  target = base.position() + base.Right() * random_.Range(-1.2f, 1.2f) + Vector3(0.0f, random_.Range(0.0f, 1.5f), 0.0f);
  return true;
}

bool AutoPlayer::WantsToSkipCard() {
  if (!ads || !ads->card()) return false;
  const int shown = ads->cardsShown(false) + ads->cardsShown(true);
  if (shown != cardsDecided_) {
    cardsDecided_ = shown;
    // An interstitial is skipped as soon as it may be; a rewarded card is
    // sometimes watched for its reward.
    skipThisCard_ = !ads->card()->rewarded || random_.value() >= watchToEndChance;
  }
  return skipThisCard_;
}

void AutoPlayer::TapPanelButton() {
  if (!canvas) return;
  const bool cardUp = ads && ads->card();
  if (cardUp && !WantsToSkipCard()) return;
  std::vector<engine::Button*> buttons;
  CollectButtons(canvas->transform(), buttons);
  engine::Button* best = nullptr;
  engine::Button* watch = nullptr;
  int bestRank = 1 << 20;
  for (engine::Button* b : buttons) {
    if (!b->IsInteractable()) continue;
    // Gun and shop buttons spend coins: the bot only takes guns it owns, before a shot.
    if (b->GetComponent<UIPowerUpShower>() || b->GetComponent<UIButtonWithPrice>()) continue;
    const bool isWatch = b->gameObject().name == "WatchAdButton";
    const int rank = PanelButtonRank(b->gameObject().name);
    if (!isWatch && (rank < 0 || rank >= bestRank)) continue;
    auto* rect = b->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const Vector2 at = rect->screenRect().center();
    engine::RaycastResult hit = events().Raycast(at);
    if (!hit.isValid() || !hit.gameObject) continue;
    if (engine::EventSystem::GetEventHandler(
            hit.gameObject, engine::EventSystem::HandlerBit(engine::EventSystem::Event::PointerClick)) !=
        &b->gameObject())
      continue;
    if (isWatch) {
      watch = b;
      continue;
    }
    best = b;
    bestRank = rank;
  }
  // A panel's ad button against its plain choice: claim or decline, or
  // now and then watch a card for the larger reward.
  if (watch && (!best || random_.value() < watchAdChance)) best = watch;
  if (!best) return;
  touch().Tap(best->GetComponent<engine::RectTransform>()->screenRect().center());
  ++panelTaps;
}

engine::Routine AutoPlayer::Play() {
  int idleFrames = 0;

  for (;;) {
    co_await NextFrame{};
    if (!ShotAwaited()) {
      // Something else holds the screen: a panel may be waiting for a tap.
      if (++idleFrames % 30 == 0) TapPanelButton();
      continue;
    }
    idleFrames = 0;
    // A short human pause before each shot, in frames so that runs repeat.
    const int pause = person() ? habits.PauseFrames(random_) : random_.Range(6, 18);
    for (int i = 0; i < pause; ++i) co_await NextFrame{};
    if (!ShotAwaited()) continue;
    if (person() && random_.value() < habits.swipeChance) {
      // Another side of the animal, and a look at it before the pull.
      co_await Swipe();
      for (int i = random_.Range(10, 30); i > 0; --i) co_await NextFrame{};
      if (!ShotAwaited()) continue;
    }
    if (shopper) {
      co_await shopper->MaybeShop();
      if (!ShotAwaited()) continue;
    }
    co_await MaybeSwitchGun();
    if (!ShotAwaited()) continue;
    co_await Shoot();
  }
}

}  // namespace kestrabo
