#pragma once
// The game scene "Kestrabo" in a headless runtime with every service the
// executable attaches (null renderer and audio with the generated sound
// bank, the physics world, the event system, an in-memory preference
// store), built from the shipped scene data and the generated models.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/app/AppOptions.h"
#include "game/autoplay/RunStats.h"
#include "game/common/SceneNames.h"
#include "game/config/ConfigLoader.h"
#include "game/flow/TutorialManager.h"
#include "game/panels/UITutorialPanel.h"
#include "game/scene/KestraboScene.h"
#include "game/shooting/AutoRotator.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo::test {

struct GameSceneHarness {
  explicit GameSceneHarness(uint32_t seed = 7) : rt(engine::Runtime::Options{seed, 1.0 / 60.0}) {}

  engine::Runtime rt;
  std::shared_ptr<engine::EventSystem> events;
  std::shared_ptr<engine::AudioSystem> audio;
  std::shared_ptr<engine::Renderer> renderer;
  KestraboScene::Resources resources;
  KestraboScene scene;  // the latest build
  int builds = 0;

  // The generated sounds at the top of the build tree, above the test.
  static std::filesystem::path SoundFolder() {
    std::filesystem::path dir = engine::Paths::ExecutableDir();
    for (int up = 0; up < 5 && !dir.empty(); ++up, dir = dir.parent_path()) {
      std::error_code ec;
      if (std::filesystem::exists(dir / "assets" / "sounds" / "sounds.toml", ec)) return dir / "assets" / "sounds";
    }
    return engine::AudioSystem::FindSoundFolder(kDataFolderName);
  }

  // False, with the reason, when the shipped data cannot be found or read.
  bool Init(std::string& why) {
    auto input = std::make_shared<engine::Input>();
    rt.SetScreen(std::make_shared<engine::Screen>(540, 960));
    rt.SetInput(input);
    rt.AddSystem(input);
    events = engine::EventSystem::Install(rt);
    events->SetScreenSize(540, 960);
    audio = engine::AudioSystem::Install(rt);
    audio->SetSoundFolder(SoundFolder());
    audio->LoadBank();
    renderer = engine::Renderer::Install(rt);
    rt.SetPrefs(engine::PlayerPrefs::OpenInMemory());

    auto path = ConfigLoader::DefaultPath();
    if (!path) return (why = "the shipped scene data is not found"), false;
    ConfigResult loaded = ConfigLoader::Load(*path);
    if (!loaded.ok()) return (why = loaded.error().message), false;
    resources.config = std::make_shared<const GameConfig>(std::move(loaded).config());
    auto manifest = FindModelManifest();
    if (!manifest) return (why = "the generated models are not found"), false;
    auto looks = std::make_shared<ModelDatabase>(LoadModelDatabase(*manifest));
    if (!looks->ok()) return (why = "the generated models do not load"), false;
    resources.database = looks->database;
    resources.looks = looks;
    resources.stats = std::make_shared<RunStats>();
    return true;
  }

  // Registers the scenes and opens the game scene (or the loading scene).
  void Open(bool autoplay = false, const char* first = kGameSceneName) {
    resources.autoplay = autoplay;
    KestraboScene::Register(rt, resources, [this](const KestraboScene& s) {
      scene = s;
      ++builds;
    });
    rt.sceneManager().LoadNow(first);
  }

  // The game opened and its first model standing, with the view held
  // still facing it; false if no model stands within `maxFrames`.
  bool OpenWithTheViewStill(int maxFrames = 2000) {
    Open();
    if (!StepUntil([&] { return scene.constructor && scene.constructor->CurrentModelVoxelsCount > 0; }, maxFrames))
      return false;
    Step(60);
    scene.sway->AutoRotate = false;
    scene.sway->toRotate->SetLocalRotation(engine::QuaternionIdentity());
    return true;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Step();
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      rt.Step();
    }
    return done();
  }
  // A new player's first level opens with the aiming demonstration, which
  // holds the touches: OK as soon as it asks, and on to the end of it.
  bool PassTutorial() {
    TutorialManager& tutorial = *scene.tutorial.manager;
    if (!StepUntil([&] { return tutorial.Demonstrating(); }, 60 * 10)) return false;
    tutorial.myTutorialPanel->PressOKutton();
    return StepUntil([&] { return !tutorial.Demonstrating(); }, 60 * 10);
  }
};

struct GameSceneFixture : ::testing::Test, GameSceneHarness {
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(Init(why)) << why;
  }
};

}  // namespace kestrabo::test
