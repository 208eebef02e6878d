/*
 * Builds one loading card for two uses: as the content of the small loading scene, and as a cover
 * over the game scene. BuildLoadingCard draws it under a given root and returns the title. The
 * loading scene hands that title to LoadingIntro, which grows it from nothing; the cover ignores
 * it, so its title stands at full size from the start.
 */
#include "game/flow/LoadingScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameStarter.h"
#include "game/flow/LoadingCover.h"
#include "game/flow/LoadingIntro.h"
#include "game/panels/UiBuild.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

RectTransform& BuildLoadingCard(Scene& scene, Transform* root) {
  RectTransform& sky = UiFill(scene, "Background", root);
  // The card takes every touch while it is up.
  UiImage(sky, Color{0.55f, 0.80f, 0.98f, 1.0f}, 0.0f, {}, true);
  RectTransform& lawn = UiRect(scene, "Lawn", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 520});
  UiImage(lawn, Color{0.52f, 0.80f, 0.36f, 1.0f});

  // Icon and name are children of the title, so scaling this one rect moves both.
  RectTransform& title = UiRect(scene, "Title", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 160}, {900, 420});
  RectTransform& paw = UiRect(scene, "Icon", &title.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {220, 220});
  UiImage(paw, Color{1.0f, 0.62f, 0.22f, 1.0f}, 0.0f, "icon:paw");
  RectTransform& name = UiRect(scene, "Name", &title.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 160});
  // Deep violet on the bright sky and lawn: white would melt into them.
  const Color ink{0.2f, 0.16f, 0.28f, 1.0f};
  UiLabel(name, "KESTRABO", 150.0f, ink).outline = false;

  RectTransform& loading = UiRect(scene, "Loading", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 220}, {700, 90});
  UiLabel(loading, "LOADING...", 64.0f, ink).outline = false;
  return title;
}

void BuildLoadingScene(Scene& scene, const std::string& sceneToLoad) {
  SceneObject& canvasObject = scene.CreateObject("LoadingCanvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  RectTransform& title = BuildLoadingCard(scene, &canvasObject.transform());

  SceneObject& starterObject = scene.CreateObject("GameStarter");
  auto& starter = starterObject.AddComponent<GameStarter>();
  // Needed before the intro's Start, which begins the load at once.
  starter.sceneToLoad = sceneToLoad;
  auto& intro = starterObject.AddComponent<LoadingIntro>();
  intro.starter = &starter;
  intro.title = &title.transform();
}

// The caller gets the cover back to set what is not set here, such as sceneCamera.
LoadingCover& AddLoadingCover(Scene& scene, Transform* canvasRoot, std::function<bool()> ready) {
  RectTransform& card = UiFill(scene, "LoadingCover", canvasRoot);
  BuildLoadingCard(scene, &card.transform());
  auto& cover = card.gameObject().AddComponent<LoadingCover>();
  // It sits on the card's root, so one alpha fades the whole card.
  cover.group = &card.gameObject().AddComponent<CanvasGroup>();
  // With an empty function the cover stays until giveUpAfter has passed.
  cover.ready = std::move(ready);
  return cover;
}

}  // namespace kestrabo
