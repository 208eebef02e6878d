#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

class SaveLoadManager;
class SettingsManager;

// A strip across the top of the screen that shows the latest word about
// saving ("Progress can't be saved: the disk is full") for a few seconds, so
// that a player whose progress stops reaching the disk learns it at once.
// The settings and the shop speak through it too (a store page that would
// not open, a skin still locked).
class UISaveNotice : public engine::Component {
 public:
  SaveLoadManager* saveLoad = nullptr;
  SettingsManager* settings = nullptr;
  engine::SceneObject* strip = nullptr;  // shown while a notice is up
  engine::Text* label = nullptr;
  float ShowSeconds = 5.0f;  // real time, so a paused game still shows it

  // The strip under `canvas`, hidden until there is something to say.
  static UISaveNotice& Build(engine::Scene& scene, engine::Transform& canvas, SaveLoadManager* saveLoad);

  void Update() override;
  // The text on screen now; empty while the strip is hidden.
  std::string shownText() const;
  // Puts `words` up for a few seconds.
  void Show(const std::string& words);

 private:
  int shownSerial_ = 0;
  int shownSettingsSerial_ = 0;
  double hideAt_ = 0.0;
};

}  // namespace kestrabo
