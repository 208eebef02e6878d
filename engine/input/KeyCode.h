#pragma once
#include <cstdint>

namespace engine {

// Keys the game and its tools read. Escape doubles as the phone's back key.
enum class KeyCode : uint16_t {
  None = 0,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};

inline constexpr KeyCode kBackKey = KeyCode::Escape;

}  // namespace engine
