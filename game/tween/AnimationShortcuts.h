#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/RectAnimType.h"
#include "game/tween/AnimateColor.h"
#include "game/tween/AnimateFlouts.h"
#include "game/tween/AnimateGameObject.h"
#include "game/tween/AnimateVector.h"

// One-call tweens of one property of one target. Each reads the property's
// current value as the start when it is called (so an object made before the
// property changes starts from the old value unless From() is called), uses
// linear easing and Once, and returns the object unstarted.
//
// They live in their own namespace because two of them share their names
// with animation classes (Animate, AnimateColor): call them as
// tween::AnimateLocalScale(...). Targets are held weakly: a tween whose
// target is destroyed writes nothing more.
namespace kestrabo::tween {

// Transforms. Rotations interpolate Euler angles (degrees) component by
// component, with no wrap-around: 350 -> 10 turns back through 340 degrees.
std::shared_ptr<AnimateVector> AnimatePosition(engine::Transform& tranaform, float InTime, engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateLocalPosition(engine::Transform& tranaform, float InTime,
                                                    engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateRotation(engine::Transform& tranaform, float InTime, engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateLocalRotation(engine::Transform& tranaform, float InTime,
                                                    engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateLocalScale(engine::Transform& tranaform, float InTime, engine::Vector3 ToValue);

// Interface rectangles: the same on the rectangle's transform, plus the
// anchored position.
std::shared_ptr<AnimateVector> AnimatePosition(engine::RectTransform& tranaform, float InTime, engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateLocalPosition(engine::RectTransform& tranaform, float InTime,
                                                    engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateRotation(engine::RectTransform& tranaform, float InTime, engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateLocalRotation(engine::RectTransform& tranaform, float InTime,
                                                    engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateLocalScale(engine::RectTransform& tranaform, float InTime,
                                                 engine::Vector3 ToValue);
std::shared_ptr<AnimateVector> AnimateAnchoredPosition(engine::RectTransform& rectTransform, float InTime,
                                                       engine::Vector3 ToValue);
// The rectangle shortcut named by animType; null for a value outside RectAnimType.
std::shared_ptr<AnimateVector> AnimateRect(engine::RectTransform& rectTransform, RectAnimType animType, float InTime,
                                           engine::Vector3 ToValue);

// Images and texts. The alpha tween writes (current red, green, blue,
// value), so someone else may change the colour during a fade.
std::shared_ptr<AnimateFlouts> AnimateAlpha(engine::Graphic& myImage, float InTime, float toValue);
std::shared_ptr<kestrabo::AnimateColor> AnimateColor(engine::Graphic& myImage, float InTime, engine::Color toValue);

// Interface groups.
std::shared_ptr<AnimateFlouts> AnimateAlpha(engine::CanvasGroup& myCanvasGroup, float InTime, float toValue);

// A counter on a text: shows the value truncated toward zero, in decimal.
std::shared_ptr<AnimateFlouts> Animate(engine::Text& text, float InTime, float fromValue, float toValue);

// A slider driven toward toValue out of maxValue: writes value / maxValue.
// The start is the slider's current position in the same units
// (slider value x maxValue), so the bar does not jump on the first frame.
std::shared_ptr<AnimateFlouts> AnimateSlider(engine::Slider& mySlider, float maxValue, float InTime, float toValue);

// A clip sampled on a scene object.
std::shared_ptr<AnimateGameObject> AnimateWithAnimCLip(engine::SceneObject& myGo, float InTime,
                                                       std::shared_ptr<const engine::AnimationClip> myClip);

}  // namespace kestrabo::tween
