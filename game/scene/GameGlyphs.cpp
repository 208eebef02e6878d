#include "game/scene/GameGlyphs.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/IconNames.h"
#include "engine/render/Renderer.h"
#include "game/config/ConfigLoader.h"
#include "game/config/GameConfig.h"
#include "game/scene/GlyphBaker.h"

namespace kestrabo {

void BakeGameGlyphs(engine::Runtime& runtime, const GameConfig* config) {
  if (!runtime.hasRenderer()) return;
  engine::FontAtlas& fonts = runtime.renderer().fonts();
  if (!fonts.loaded()) return;
  fonts.BakeCommonGlyphs();
  // The scene data written out holds every phrase, title and label it gives.
  if (config) fonts.Bake(ConfigLoader::ToToml(*config));
}

void BakeGameGlyphsInTurn(engine::Scene& scene, const GameConfig& config) {
  engine::Runtime& runtime = scene.runtime();
  if (!runtime.hasRenderer()) return;
  engine::FontAtlas& fonts = runtime.renderer().fonts();
  if (!fonts.loaded()) return;
  fonts.Bake("0123456789/ " + config.tutorial.message + config.tutorial.okButton);
  GlyphBaker& baker = scene.CreateObject("GlyphBaker").AddComponent<GlyphBaker>();
  std::vector<uint32_t> ascii;
  for (uint32_t cp = 0x20; cp < 0x7F; ++cp) ascii.push_back(cp);
  baker.Queue(ascii);
  // Signs that formatted numbers and shortened names use.
  baker.Queue("\u2026\u00B7\u00D7\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u00B0\u20AC");
  baker.Queue(engine::IconNames::All());
  // The scene data written out holds every phrase, title and label it gives.
  baker.Queue(ConfigLoader::ToToml(config));
}

}  // namespace kestrabo
