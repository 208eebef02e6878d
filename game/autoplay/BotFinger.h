#pragma once
#include "engine/input/Input.h"

namespace kestrabo {

// The bot's finger. Its touches go through the input layer like the
// mouse's, under a pointer id of their own, so the game receives them the
// way it receives a player's (and a recorded run holds them).
class BotFinger {
 public:
  // `id` is the finger's pointer id, never the mouse's 0.
  BotFinger(engine::Input& input, int id) : input_(input), id_(id) {}

  void Down(const engine::Vector2& at) { input_.QueuePointer(engine::PointerAction::Down, at, id_); }
  void Move(const engine::Vector2& at) { input_.QueuePointer(engine::PointerAction::Move, at, id_); }
  void Up(const engine::Vector2& at) { input_.QueuePointer(engine::PointerAction::Up, at, id_); }
  // A whole tap: down and up at one place, in one frame.
  void Tap(const engine::Vector2& at) {
    Down(at);
    Up(at);
  }

 private:
  engine::Input& input_;
  int id_;
};

}  // namespace kestrabo
