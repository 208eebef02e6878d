#pragma once

namespace engine {
class FontAtlas;
}

namespace engine::detail {

// Lets interface layout measure labels with the real font once a renderer
// has loaded it. The interface's hook is a plain function, so it reads one
// atlas; the first renderer to load its fonts provides it until it goes.
void InstallFontMeasurer(FontAtlas* fonts);
void ReleaseFontMeasurer(FontAtlas* fonts);

}  // namespace engine::detail
