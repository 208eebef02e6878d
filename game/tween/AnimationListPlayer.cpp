/*
 * Builds one sequential animation from the listed players' Anim objects and starts it as a
 * routine, on enable or when test is set. Both paths need Init to have run first.
 */
#include "game/tween/AnimationListPlayer.h"

#include "game/common/ListPlaybackType.h"
#include "game/tween/AnimateList.h"

namespace kestrabo {

void AnimationListPlayer::Init() {
  if (initializing_) return;
  initializing_ = true;
  AnimateList.clear();
  for (const auto& member : AnimationsList) {
    MonoAnimate* m = member.get();
    if (!m || m == this) continue;
    // If lists name each other, a first build re-enters one still building, which returns with
    // Anim null and is skipped.
    if (!m->Anim) m->BuildAnim();
    if (m->Anim) AnimateList.push_back(m->Anim);
  }
  auto list = std::make_shared<kestrabo::AnimateList>(engine::Ref<engine::Component>(this),
                                                      ListPlaybackType::RunOneAfterOne, AnimateList);
  list->Looping(myLoopType, LoopCount);
  Anim = list;
  initializing_ = false;
}

void AnimationListPlayer::Awake() {
  Init();
}

void AnimationListPlayer::OnEnable() {
  if (!Anim) return;
  if (ResetOnEnable) Anim->ResetToStart();
  if (AutoPlayOnEnable) StartRoutine(Anim->Run());
}

void AnimationListPlayer::Update() {
  if (!test) return;
  test = false;
  if (Anim) StartRoutine(Anim->Run());
}

}  // namespace kestrabo
