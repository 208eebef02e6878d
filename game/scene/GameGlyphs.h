#pragma once

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace kestrabo {

struct GameConfig;

// Draws every glyph the game's own texts can use into the font atlas: the
// letters, digits and signs of the interface, its icons and, when given,
// each text of the scene data. It runs while a scene is built (behind the
// loading card in the game), so no frame of play stops to rasterise a
// letter; only text from outside (the names of a player's own model files)
// is baked during play, a little each frame.
void BakeGameGlyphs(engine::Runtime& runtime, const GameConfig* config);

// The same for the game scene, in two parts: the letters of its first
// screen (the counters and the demonstration's card) now, and every other
// glyph the game's texts can use a few each frame from a GlyphBaker made
// in `scene`, behind the loading card and in the first moments of play.
void BakeGameGlyphsInTurn(engine::Scene& scene, const GameConfig& config);

}  // namespace kestrabo
