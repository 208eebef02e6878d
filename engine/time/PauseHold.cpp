/*
 * Pauses one clock at a time under its own address, releasing the old clock before holding
 * another.
 */
#include "engine/time/PauseHold.h"

#include "engine/time/Time.h"

namespace engine {

void PauseHold::Hold(Time& time) {
  if (time_ && time_ != &time) Release();
  time_ = &time;
  time.Pause(this);
}

void PauseHold::Release() {
  if (!time_) return;
  time_->Resume(this);
  time_ = nullptr;
}

}  // namespace engine
