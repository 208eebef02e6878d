#pragma once
#include <deque>

namespace kestrabo {

// Counts shots in a row that met the model and knocked nothing off. A shot
// is told when it is let go; its blasts are the ones that come before the
// next shot; it is settled once its projectiles can burst no more. A shot
// that knocked something starts the count afresh; one that met nothing
// (a miss, an empty gun) leaves it as it is.
class DudShots {
 public:
  float settleSeconds = 4.5f;  // after its release, how long a shot's projectiles may still burst

  void Released(double at);
  void Blast(bool metModel, bool knocked);
  // Settles the shots let go `settleSeconds` or more before `now`; the
  // count after them.
  int Settle(double now);
  void Clear();
  int inARow() const { return inARow_; }

 private:
  struct Shot {
    double at = 0.0;
    bool metModel = false;
    bool knocked = false;
  };
  std::deque<Shot> shots_;
  int inARow_ = 0;
};

}  // namespace kestrabo
