/*
 * Checks the typed state stores of the runtime and of its scene. Each store makes one default
 * object per type on first use and hands back the same one afterwards. A scene load discards the
 * scene's store and leaves the runtime's alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

struct Counter {
  int value = 0;
};

TEST(StateStore, TheRuntimesStateOutlivesASceneLoadTheScenesDoesNot) {
  Runtime rt;
  rt.sceneManager().Register("Next", [](Scene&) {});
  rt.state().Get<Counter>().value = 3;
  // Same type, different store: this write must not touch the runtime's counter.
  rt.scene().state().Get<Counter>().value = 4;
  rt.scene().state().Get<std::string>() = "kept until the load";
  EXPECT_EQ(rt.state().Get<Counter>().value, 3) << "one object per type";
  EXPECT_EQ(&rt.scene().state().Get<Counter>(), &rt.scene().state().Get<Counter>());

  rt.sceneManager().LoadNow("Next");
  EXPECT_EQ(rt.state().Get<Counter>().value, 3);
  EXPECT_EQ(rt.scene().state().Get<Counter>().value, 0) << "made anew for the new scene";
  EXPECT_TRUE(rt.scene().state().Get<std::string>().empty());

  Runtime other;
  EXPECT_EQ(other.state().Get<Counter>().value, 0) << "nothing shared between runtimes";
}

}  // namespace
}  // namespace engine
