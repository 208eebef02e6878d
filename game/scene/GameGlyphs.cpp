#include "game/scene/GameGlyphs.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/config/ConfigLoader.h"
#include "game/config/GameConfig.h"

namespace kestrabo {

void BakeGameGlyphs(engine::Runtime& runtime, const GameConfig* config) {
  if (!runtime.hasRenderer()) return;
  engine::FontAtlas& fonts = runtime.renderer().fonts();
  if (!fonts.loaded()) return;
  fonts.BakeCommonGlyphs();
  // The scene data written out holds every phrase, title and label it gives.
  if (config) fonts.Bake(ConfigLoader::ToToml(*config));
}

}  // namespace kestrabo
