#pragma once

namespace engine {
class Canvas;
class RectTransform;
class Scene;
}  // namespace engine

namespace kestrabo {

class InterfaceCamera;
class LevelManager;
class ObjectConstructor;
class TutorialManager;
class UITutorialPanel;
struct Hud;
struct TutorialConfig;
struct UiConfig;

struct TutorialRigOptions {
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* interfaceRoot = nullptr;  // what the demonstration takes the touches from
  const Hud* hud = nullptr;                        // the slingshot
  InterfaceCamera* uiCamera = nullptr;             // the frame the speeds are in
  LevelManager* level = nullptr;                   // starts it on the very first level
  const TutorialConfig* tutorial = nullptr;
  const UiConfig* look = nullptr;
  ObjectConstructor* model = nullptr;  // the pull aims at its model
};

// The aiming demonstration: the manager, the hand on the slingshot handle,
// the target of the pull and the message panel with its OK button over
// everything on the canvas.
struct TutorialRig {
  TutorialManager* manager = nullptr;
  UITutorialPanel* panel = nullptr;

  // Call inside a scene construction.
  static TutorialRig Build(engine::Scene& scene, const TutorialRigOptions& options);
};

}  // namespace kestrabo
