/*
 * Shots queue in order of release and blasts mark the newest, so Settle can judge from the front
 * and stop at the first one still too young.
 */
#include "game/autoplay/DudShots.h"

namespace kestrabo {

void DudShots::Released(double at) {
  shots_.push_back({at, false, false});
}

void DudShots::Blast(bool metModel, bool knocked) {
  if (shots_.empty()) return;
  Shot& shot = shots_.back();
  shot.metModel |= metModel;
  shot.knocked |= knocked;
}

int DudShots::Settle(double now) {
  while (!shots_.empty() && now - shots_.front().at >= settleSeconds) {
    const Shot& shot = shots_.front();
    // A dud, a miss and a dud count 2.
    if (shot.knocked)
      inARow_ = 0;
    else if (shot.metModel)
      ++inARow_;
    shots_.pop_front();
  }
  return inARow_;
}

void DudShots::Clear() {
  shots_.clear();
  inARow_ = 0;
}

}  // namespace kestrabo
