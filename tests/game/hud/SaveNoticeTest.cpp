/*
 * Makes saves fail with an injected full-disk fault on a directory of its own, then checks what
 * the player is told: once through the notice on screen, once through the text the save manager
 * holds. The first test keeps one runtime alive from failure to recovery. The second opens a new
 * runtime for each play, so what one play stores reaches the next through the directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/detail/PrefsFaults.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/UISaveNotice.h"

namespace kestrabo {
namespace {

using engine::detail::PrefsFaults;

TEST(UISaveNotice, ShowsEachWordAboutSavingForAFewSeconds) {
  // The process id in the name keeps test processes running side by side out of each other's
  // directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrabo-notice-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Log::SetQuiet(true);
  PrefsFaults::Inject(dir, PrefsFaults::Fault::kDiskFull);
  engine::PlayerPrefs::Options options;
  options.retrySeconds = 0;
  {
    // The inner block ends the runtime's life before the directory is deleted below.
    engine::Runtime rt;
    rt.SetPrefs(engine::PlayerPrefs::Open(dir, options));
    engine::Scene& scene = rt.scene();
    auto* save = &scene.CreateObject("save").AddComponent<SaveLoadManager>();
    engine::SceneObject& canvas = scene.CreateObject("HUD");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    UISaveNotice& notice = UISaveNotice::Build(scene, canvas.transform(), save);
    scene.EndConstruction();
    save->Load();
    auto stepSeconds = [&rt](double s) {
      for (int i = 0; i < int(s * 60); ++i) rt.Step();
    };

    rt.Step();
    EXPECT_EQ(notice.shownText(), "Progress can't be saved: the disk is full");
    // The two waits close in on the limit from both sides: at 4.5 s (270 frames) the words are
    // still up, at 5.5 s they are gone.
    stepSeconds(4.5);
    EXPECT_FALSE(notice.shownText().empty()) << "still up after 4.5 s";
    stepSeconds(1.0);
    EXPECT_TRUE(notice.shownText().empty()) << "gone after 5 s";

    save->Save();  // fails: said again, once, with what becomes of the progress
    rt.Step();
    EXPECT_EQ(notice.shownText(), "The disk is full: progress is kept until there is room");
    // Six seconds outlast the notice shown above, so an empty text after the next failure means
    // that nothing new was said.
    stepSeconds(6.0);
    save->Save();
    rt.Step();
    EXPECT_TRUE(notice.shownText().empty()) << "a second failure in a row is not said again";

    PrefsFaults::Clear();
    save->Save();
    rt.Step();
    EXPECT_EQ(notice.shownText(), "Progress is saved again");
  }
  PrefsFaults::Clear();
  engine::Log::SetQuiet(false);
  std::filesystem::remove_all(dir);
}

// A full disk in the middle of play: the notice says from which level the
// progress waits for room (counted from 1), and the first save that finds
// room stores all of it.
TEST(UISaveNotice, AFullDiskSaysFromWhichLevelTheProgressWaits) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrabo-notice-level-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Log::SetQuiet(true);
  PrefsFaults::Install();
  // Each call is one run of the game: open the store, load the record, play, then drop the
  // runtime. A later call sees only what an earlier one managed to store.
  const auto game = [&dir](const std::function<void(SaveLoadManager&)>& play) {
    engine::Runtime rt;
    rt.SetPrefs(engine::PlayerPrefs::Open(dir));
    auto& save = rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
    rt.scene().EndConstruction();
    save.Load();
    play(save);
  };
  game([](SaveLoadManager& save) {
    save.LastSavedData->GameLevel = 6;
    save.Save();
  });
  game([&dir](SaveLoadManager& save) {
    EXPECT_EQ(save.LastSavedData->GameLevel, 6);
    PrefsFaults::Inject(dir, PrefsFaults::Fault::kDiskFull);
    save.LastSavedData->GameLevel = 9;
    save.Save();
    EXPECT_TRUE(save.saveFailing());
    // The last stored level is 6, shown as 7 when counted from 1. The unsaved 9 must not turn up
    // in the words.
    EXPECT_EQ(save.notice(), "The disk is full: progress since level 7 is kept until there is room");
    PrefsFaults::Clear();
    save.Save();
    EXPECT_FALSE(save.saveFailing());
    EXPECT_EQ(save.notice(), "Progress is saved again");
  });
  // A third run reads 9, so the save that found room wrote the progress made while the disk was
  // full.
  game([](SaveLoadManager& save) { EXPECT_EQ(save.LastSavedData->GameLevel, 9); });
  engine::Log::SetQuiet(false);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrabo
