#include "game/scene/TutorialRig.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/config/TutorialConfig.h"
#include "game/config/TweenConfig.h"
#include "game/config/UiConfig.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TutorialHandleWatch.h"
#include "game/flow/TutorialManager.h"
#include "game/hud/HudBuilder.h"
#include "game/panels/PanelAnimations.h"
#include "game/panels/UITutorialPanel.h"
#include "game/panels/UiBuild.h"
#include "game/shooting/InterfaceCamera.h"
#include "game/shooting/UIDrag.h"
#include "game/tween/RectTransformAniPlayer.h"

namespace kestrabo {

using namespace engine;

namespace {

// A hand pointing down at the slingshot handle from above, with a soft
// shadow so it reads over the grass and the sky alike. It rides on the
// handle, and hangs over it rather than under it: the gun buttons are
// below, and the hand must never seem to point at one.
Transform& BuildHand(Scene& scene, Transform& handle) {
  RectTransform& hand =
      detail::UiRect(scene, "TutorialHand", &handle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.15f}, {10, 20}, {170, 170});
  RectTransform& shadow = detail::UiFill(scene, "Shadow", &hand.transform());
  shadow.anchoredPosition = {8, -8};
  detail::UiImage(shadow, Color{0.0f, 0.0f, 0.0f, 0.35f}, 0.0f, "icon:cursor-pointer");
  RectTransform& face = detail::UiFill(scene, "Hand", &hand.transform());
  detail::UiImage(face, Color::White(), 0.0f, "icon:cursor-pointer");
  // The pointing hand drawn upside down: its finger points at the handle.
  for (RectTransform* part : {&shadow, &face}) part->transform().SetLocalScale(Vector3(1.0f, -1.0f, 1.0f));
  return hand.transform();
}

// Where the pull heads: a faint ring like the slingshot's own.
Transform& BuildTarget(Scene& scene, Transform& parent, Vector2 at) {
  // The corner radius of 75 is half the side of 150, which makes a full circle; the dot below does
  // the same with 20 and 40.
  RectTransform& ring =
      detail::UiRect(scene, "TutorialTarget", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {150, 150});
  detail::UiImage(ring, Color{1.0f, 1.0f, 1.0f, 0.4f}, 75.0f, "circle");
  RectTransform& dot =
      detail::UiRect(scene, "Dot", &ring.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  detail::UiImage(dot, Color{1.0f, 1.0f, 1.0f, 0.8f}, 20.0f, "circle");
  return ring.transform();
}

// The message in a card high on the screen, clear of the slingshot and of
// the path it draws, with the OK button under it.
UITutorialPanel& BuildPanel(Scene& scene, Canvas& canvas, const TutorialConfig& tutorial, const UiConfig& look) {
  RectTransform& holder = detail::UiFill(scene, "TutorialPanel", &canvas.transform());
  RectTransform& card = detail::UiRect(scene, "Card", &holder.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0, 480}, {700, 430});
  detail::UiImage(card, look.colors.panel, 56.0f, {}, true);
  // Layout from the top of the 430-high card: the text takes 40 to 250, and the button, 120 high
  // and 40 off the bottom, takes 270 to 390. That leaves a gap of 20, so a taller text box needs a
  // taller card.
  RectTransform& say =
      detail::UiRect(scene, "Message", &card.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-100, 210});
  Text& text = detail::UiLabel(say, tutorial.message, 52.0f, look.colors.panelText);
  text.outline = false;
  RectTransform& ok =
      detail::UiRect(scene, "OkButton", &card.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 120});
  detail::UiImage(ok, look.colors.button, 65.0f, {}, true);
  RectTransform& caption = detail::UiFill(scene, "Caption", &ok.transform(), 12.0f);
  detail::UiLabel(caption, tutorial.okButton, 56.0f, look.colors.buttonText);
  auto& button = ok.gameObject().AddComponent<Button>();

  auto& panel = holder.gameObject().AddComponent<UITutorialPanel>();
  // The panel component sits on the full-screen holder rather than on the card, so it shows, hides
  // and fades the whole holder while the animations below scale just the card.
  panel.PanelParent = &holder.gameObject();
  panel.PanelCanvasGroup = &holder.gameObject().AddComponent<CanvasGroup>();
  // The card shows (and takes OK) while it fades in; the pop only settles it.
  TweenConfig settle = look.animations.panelIn;
  // Starting at 0.85 instead of the configured value keeps the card readable from its first frame.
  // The change is made on a copy, so the shared panel animation stays as it was.
  settle.FromValue = engine::Vector3(0.85f);
  panel.PanelInAnimation = &panel_animations::AddScalePlayer(holder.gameObject(), card, settle);
  panel.PanelOutAnimation = &panel_animations::AddScalePlayer(holder.gameObject(), card, look.animations.panelOut);
  UITutorialPanel* p = &panel;
  // The listener outlives this function, so it captures a pointer by value. Button and panel
  // belong to the same holder.
  button.AddListener([p] { p->PressOKutton(); });
  return panel;
}

}  // namespace

TutorialRig TutorialRig::Build(Scene& scene, const TutorialRigOptions& o) {
  TutorialRig rig;
  rig.panel = &BuildPanel(scene, *o.canvas, *o.tutorial, *o.look);
  TutorialManager& m = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
  m.ImageDragger = o.hud->aim;
  m.myTutorialPanel = rig.panel;
  m.speedIn = o.tutorial->speedIn;
  m.speedOut = o.tutorial->speedOut;
  m.ShowHandImage = &BuildHand(scene, o.hud->aim->transform());
  m.RotatingPosition = &BuildTarget(scene, o.hud->root->transform(), o.tutorial->target);
  m.AimedModel = o.model;
  if (o.interfaceRoot) m.GlobalCanvasGroup = &o.interfaceRoot->gameObject().AddComponent<CanvasGroup>();
  if (o.hud->aimPanel) m.HandleCanvasGroup = &o.hud->aimPanel->gameObject().AddComponent<CanvasGroup>();
  o.hud->aim->gameObject().AddComponent<TutorialHandleWatch>().tutorial = &m;
  if (o.uiCamera) m.WorldSpace = &o.uiCamera->transform();
  if (o.level) o.level->TutManager = &m;
  rig.manager = &m;
  return rig;
}

}  // namespace kestrabo
