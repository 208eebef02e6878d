#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrabo-notice-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Log::SetQuiet(true);
  PrefsFaults::Inject(dir, PrefsFaults::Fault::kDiskFull);
  engine::PlayerPrefs::Options options;
  options.retrySeconds = 0;
  {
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
    stepSeconds(4.5);
    EXPECT_FALSE(notice.shownText().empty()) << "still up after 4.5 s";
    stepSeconds(1.0);
    EXPECT_TRUE(notice.shownText().empty()) << "gone after 5 s";

    save->Save();  // fails: said again, once, with what becomes of the progress
    rt.Step();
    EXPECT_EQ(notice.shownText(), "The disk is full: progress is kept until there is room");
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

}  // namespace
}  // namespace kestrabo
