#pragma once

namespace engine {
class Runtime;
}

namespace kestrabo {

struct GameConfig;

// Draws every glyph the game's own texts can use into the font atlas: the
// letters, digits and signs of the interface, its icons and, when given,
// each text of the scene data. It runs while a scene is built (behind the
// loading card in the game), so no frame of play stops to rasterise a
// letter; only text from outside (the names of a player's own model files)
// is baked during play, a little each frame.
void BakeGameGlyphs(engine::Runtime& runtime, const GameConfig* config);

}  // namespace kestrabo
