#include "game/flow/GameStarter.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/routine/Waits.h"

namespace kestrabo {

void GameStarter::StartNewScene() {
  StartRoutine(StartLoad());
}

engine::Routine GameStarter::StartLoad() {
  engine::SceneManager& scenes = runtime().sceneManager();
  if (!scenes.HasScene(sceneToLoad)) {
    // A scene name that names nothing is a data error of ours: say so
    // rather than wait for ever.
    engine::Log::Write("flow", "GameStarter: no scene named \"" + sceneToLoad + "\" to load");
    co_return;
  }
  loading = scenes.LoadSceneAsync(sceneToLoad);
  while (!loading->isDone) co_await engine::NextFrame{};
}

}  // namespace kestrabo
