/*
 * Builds tween objects by pairing a start value read from the target with a small function that
 * writes each new value back. The caller's reference is used only during the call; the writer
 * keeps a Ref and looks the target up again on every write. Transform tweens share one helper,
 * rectangle overloads forward to the transform versions, and the remaining shortcuts build their
 * own writer. Nothing is written to a target until the returned object runs.
 */
#include "game/tween/AnimationShortcuts.h"

#include <charconv>
#include <cmath>

#include "engine/core/Ref.h"

namespace kestrabo::tween {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// Transforms are parts of their object, so the object is what is held weakly.
template <class Write>
std::shared_ptr<AnimateVector> TransformTween(Transform& t, Vector3 start, Vector3 ToValue, float InTime, Write write) {
  // The writer captures this Ref and not t, because a captured reference would dangle once the
  // object is destroyed.
  Ref<SceneObject> target(&t.gameObject());
  return std::make_shared<AnimateVector>(
      [target, write](Vector3 v) {
        // The transform is fetched from the live object on each write, and a destroyed object
        // turns the write into a no-op.
        if (SceneObject* obj = target.get()) write(obj->transform(), v);
      },
      start, ToValue, InTime);
}

// The whole-number part of v in decimal, written in place so that a
// counter running every frame does not allocate.
void WriteWholeNumber(std::string& out, float v) {
  // Truncation drops the fraction on both sides of zero: 7.9 gives 7, -7.9 gives -7, and -0.5 ends
  // up as a plain 0 after the integer cast.
  double whole = std::trunc(static_cast<double>(v));
  // This has to come before the clamp: fmin and fmax ignore a NaN operand, so NaN would otherwise
  // show as 9000000000000000000 instead of 0.
  if (!std::isfinite(whole)) whole = 0.0;
  // Casting a double outside the range of long long is undefined. The bound sits a little below
  // the 64-bit maximum of about 9.22e18, so the cast below stays valid.
  whole = std::fmax(-9.0e18, std::fmin(9.0e18, whole));
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole));
  (void)ec;  // 24 characters always hold a long long
  // to_chars adds no terminating zero, so end marks the length. Assigning into the existing string
  // lets it reuse its capacity.
  out.assign(buffer, end);
}

}  // namespace

std::shared_ptr<AnimateVector> AnimatePosition(Transform& tranaform, float InTime, Vector3 ToValue) {
  return TransformTween(tranaform, tranaform.position(), ToValue, InTime,
                        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

std::shared_ptr<AnimateVector> AnimateLocalPosition(Transform& tranaform, float InTime, Vector3 ToValue) {
  return TransformTween(tranaform, tranaform.localPosition(), ToValue, InTime,
                        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}

std::shared_ptr<AnimateVector> AnimateRotation(Transform& tranaform, float InTime, Vector3 ToValue) {
  // The start is whatever Euler triple the transform reports now, so an equivalent but differently
  // written angle changes the path taken.
  return TransformTween(tranaform, tranaform.eulerAngles(), ToValue, InTime,
                        [](Transform& t, const Vector3& v) { t.SetEulerAngles(v); });
}

std::shared_ptr<AnimateVector> AnimateLocalRotation(Transform& tranaform, float InTime, Vector3 ToValue) {
  return TransformTween(tranaform, tranaform.localEulerAngles(), ToValue, InTime,
                        [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); });
}

std::shared_ptr<AnimateVector> AnimateLocalScale(Transform& tranaform, float InTime, Vector3 ToValue) {
  return TransformTween(tranaform, tranaform.localScale(), ToValue, InTime,
                        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}

// The tween made here holds the rectangle's scene object, not the rectangle component, because it
// goes through the Transform overload.
std::shared_ptr<AnimateVector> AnimatePosition(engine::RectTransform& tranaform, float InTime, Vector3 ToValue) {
  return AnimatePosition(tranaform.transform(), InTime, ToValue);
}

std::shared_ptr<AnimateVector> AnimateLocalPosition(engine::RectTransform& tranaform, float InTime, Vector3 ToValue) {
  return AnimateLocalPosition(tranaform.transform(), InTime, ToValue);
}

std::shared_ptr<AnimateVector> AnimateRotation(engine::RectTransform& tranaform, float InTime, Vector3 ToValue) {
  return AnimateRotation(tranaform.transform(), InTime, ToValue);
}

std::shared_ptr<AnimateVector> AnimateLocalRotation(engine::RectTransform& tranaform, float InTime, Vector3 ToValue) {
  return AnimateLocalRotation(tranaform.transform(), InTime, ToValue);
}

std::shared_ptr<AnimateVector> AnimateLocalScale(engine::RectTransform& tranaform, float InTime, Vector3 ToValue) {
  return AnimateLocalScale(tranaform.transform(), InTime, ToValue);
}

std::shared_ptr<AnimateVector> AnimateAnchoredPosition(engine::RectTransform& rectTransform, float InTime,
                                                       Vector3 ToValue) {
  // The anchored position belongs to the rectangle, so this tween holds the component itself and
  // stops writing when that is gone.
  Ref<engine::RectTransform> target(&rectTransform);
  return std::make_shared<AnimateVector>(
      [target](Vector3 v) {
        if (engine::RectTransform* r = target.get()) r->SetAnchoredPosition3D(v);
      },
      rectTransform.anchoredPosition3D(), ToValue, InTime);
}

std::shared_ptr<AnimateVector> AnimateRect(engine::RectTransform& rectTransform, RectAnimType animType, float InTime,
                                           Vector3 ToValue) {
  switch (animType) {
    case RectAnimType::AnimateAnchoredPosition:
      return AnimateAnchoredPosition(rectTransform, InTime, ToValue);
    case RectAnimType::AnimatePosition:
      return AnimatePosition(rectTransform, InTime, ToValue);
    case RectAnimType::AnimateLocalPosition:
      return AnimateLocalPosition(rectTransform, InTime, ToValue);
    case RectAnimType::AnimateRotation:
      return AnimateRotation(rectTransform, InTime, ToValue);
    case RectAnimType::AnimateLocalRotation:
      return AnimateLocalRotation(rectTransform, InTime, ToValue);
    case RectAnimType::AnimateLocalScale:
      return AnimateLocalScale(rectTransform, InTime, ToValue);
  }
  // Reached when animType matches no case above, so callers must test the result before chaining
  // calls on it.
  return nullptr;
}

std::shared_ptr<AnimateFlouts> AnimateAlpha(engine::Graphic& myImage, float InTime, float toValue) {
  Ref<engine::Graphic> target(&myImage);
  return std::make_shared<AnimateFlouts>(
      [target](float a) {
        // Only the alpha channel is assigned; the other three keep whatever they hold at that
        // moment.
        if (engine::Graphic* g = target.get()) g->color.a = a;
      },
      myImage.color.a, toValue, InTime);
}

std::shared_ptr<kestrabo::AnimateColor> AnimateColor(engine::Graphic& myImage, float InTime, engine::Color toValue) {
  Ref<engine::Graphic> target(&myImage);
  return std::make_shared<kestrabo::AnimateColor>(
      [target](engine::Color c) {
        // The whole colour is assigned, alpha included, so while an alpha tween runs on the same
        // graphic, the later write in a frame wins.
        if (engine::Graphic* g = target.get()) g->color = c;
      },
      myImage.color, toValue, InTime);
}

std::shared_ptr<AnimateFlouts> AnimateAlpha(engine::CanvasGroup& myCanvasGroup, float InTime, float toValue) {
  Ref<engine::CanvasGroup> target(&myCanvasGroup);
  return std::make_shared<AnimateFlouts>(
      [target](float a) {
        if (engine::CanvasGroup* g = target.get()) g->alpha = a;
      },
      myCanvasGroup.alpha, toValue, InTime);
}

// The start comes from the caller because the text is never parsed; its old content stays until
// the first write.
std::shared_ptr<AnimateFlouts> Animate(engine::Text& text, float InTime, float fromValue, float toValue) {
  Ref<engine::Text> target(&text);
  return std::make_shared<AnimateFlouts>(
      [target](float v) {
        if (engine::Text* t = target.get()) WriteWholeNumber(t->text, v);
      },
      fromValue, toValue, InTime);
}

std::shared_ptr<AnimateFlouts> AnimateSlider(engine::Slider& mySlider, float maxValue, float InTime, float toValue) {
  Ref<engine::Slider> target(&mySlider);
  return std::make_shared<AnimateFlouts>(
      [target, maxValue](float v) {
        // A zero range has no position to show; leave the bar alone.
        if (maxValue == 0.0f) return;
        // With maxValue 200 and the slider at 0.25, the tween starts at 50; driven to 100, it ends
        // by writing 0.5. The division is not clamped here, so a toValue above maxValue gives more
        // than 1.
        if (engine::Slider* s = target.get()) s->value = v / maxValue;
      },
      mySlider.value * maxValue, toValue, InTime);
}

std::shared_ptr<AnimateGameObject> AnimateWithAnimCLip(SceneObject& myGo, float InTime,
                                                       std::shared_ptr<const engine::AnimationClip> myClip) {
  return std::make_shared<AnimateGameObject>(myGo, InTime, std::move(myClip));
}

}  // namespace kestrabo::tween
