#pragma once
#include <SDL_keycode.h>

#include "engine/input/KeyCode.h"

namespace engine::detail {

// SDL key symbol to the engine's key; KeyCode::None for keys the game ignores.
KeyCode FromSdlKey(SDL_Keycode key);

}  // namespace engine::detail
