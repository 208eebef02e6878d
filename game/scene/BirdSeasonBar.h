#pragma once
#include <string>

#include "engine/core/Component.h"

namespace kestrabo {

class LevelManager;
class LevelSettins;
class UIManager;
struct BirdCounts;

// The progress bar of a bird season: no model stands, so the bar shows the
// season's own progress, the birds brought down and the shots left, and
// drains as the level's gun empties. Other levels' bars are the level
// manager's.
class BirdSeasonBar : public engine::Component {
 public:
  LevelManager* level = nullptr;
  UIManager* ui = nullptr;
  const BirdCounts* counts = nullptr;  // the birds' tally; none: the shots alone

  void LateUpdate() override;

  // What the bar says: "Birds 3 · Shots 4".
  static std::string Caption(int hits, int shotsLeft);

 private:
  const LevelSettins* season_ = nullptr;  // the season being shown
  int hitsBefore_ = 0;                    // the tally's hits when it began
  int shotsGiven_ = 0;
  int shownHits_ = -1, shownShots_ = -1;
};

}  // namespace kestrabo
