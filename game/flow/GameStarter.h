#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
struct AsyncOperation;
}

namespace kestrabo {

// Lives in the small scene the application opens first and loads the game
// scene over the next frames; the new scene replaces this one when it is
// built.
class GameStarter : public engine::Component {
 public:
  std::string sceneToLoad;

  // Invoked by the loading scene (its intro, once played).
  void StartNewScene();
  // Begins loading sceneToLoad and ends as soon as the load is done.
  engine::Routine StartLoad();

  // The load under way, for the loading screen's progress; null before.
  std::shared_ptr<engine::AsyncOperation> loading;
};

}  // namespace kestrabo
