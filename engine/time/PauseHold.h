#pragma once

namespace engine {

struct Time;

// One owner's pause of the game clock, let go at the latest when the
// holder is destroyed: a component that pauses the game and is destroyed
// with its scene (a reload, a quit) never leaves the next scene frozen.
class PauseHold {
 public:
  PauseHold() = default;
  PauseHold(const PauseHold&) = delete;
  PauseHold& operator=(const PauseHold&) = delete;
  ~PauseHold() { Release(); }

  void Hold(Time& time);
  void Release();
  bool held() const { return time_ != nullptr; }

 private:
  Time* time_ = nullptr;
};

}  // namespace engine
