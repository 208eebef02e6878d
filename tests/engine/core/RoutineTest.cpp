/*
 * Checks how coroutine routines are started, resumed and stopped by the component that hosts them.
 * A routine runs at once up to its first wait, then the runtime resumes it from its frame step
 * when the wait is over; awaiting another routine suspends the outer one until the inner ends.
 * Handles identify a running routine, and disabling, deactivating or destroying the host ends its
 * routines for good.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/routine/Waits.h"

namespace engine {
namespace {

struct Host : Component {};

// The order of the members matters: the object is made in the runtime's scene and the host is
// added to that object, so each initializer needs the one above it.
struct RoutineFixture : ::testing::Test {
  Runtime rt;
  SceneObject& obj = rt.scene().CreateObject("host");
  Host& host = obj.AddComponent<Host>();
  std::vector<std::string> log;

  // The name is taken by value so that it lives in the coroutine's own frame. A reference to the
  // caller's temporary would dangle after the first wait.
  Routine Waiter(std::string name, int frames) {
    log.push_back(name + " start");
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame{};
      log.push_back(name + " frame " + std::to_string(rt.time().frameCount));
    }
    log.push_back(name + " end");
  }
};

TEST_F(RoutineFixture, StartedRoutineRunsToFirstWaitAtOnce) {
  host.StartRoutine(Waiter("a", 1));
  ASSERT_EQ(log, (std::vector<std::string>{"a start"}));
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a frame 1", "a end"}));
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrame) {
  auto h = host.StartRoutine(Waiter("a", 3));
  rt.Step();
  rt.Step();
  EXPECT_TRUE(host.IsRoutineRunning(h));
  rt.Step();
  EXPECT_FALSE(host.IsRoutineRunning(h));
  EXPECT_EQ(log.back(), "a end");
  // Entry 0 is the start line, so entry 3 is the third frame's.
  EXPECT_EQ(log[3], "a frame 3");
}

TEST_F(RoutineFixture, GameSecondsStandStillAtTimeScaleZeroButRealSecondsGoOn) {
  bool game = false, real = false;
  // The captures live in the lambda object, not in the coroutine frame, so the lambda must be a
  // named local that outlives the routine it makes.
  auto waitGame = [&]() -> Routine {
    co_await Seconds{0.5};
    game = true;
  };
  auto waitReal = [&]() -> Routine {
    co_await RealSeconds{0.5};
    real = true;
  };
  rt.time().timeScale = 0.0f;
  host.StartRoutine(waitGame());
  host.StartRoutine(waitReal());
  // One real second passes, beyond the 0.5 s wait, but no game time at all.
  rt.Run(60);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  rt.time().timeScale = 1.0f;
  // The game wait still needs its full 30 frames: not done after 29, done after 31.
  rt.Run(29);
  EXPECT_FALSE(game);
  rt.Run(2);
  EXPECT_TRUE(game);
}

TEST_F(RoutineFixture, NestedAwaitContinuesInTheFrameTheInnerEnds) {
  int64_t innerEnd = -1, outerResume = -1;
  auto inner = [&]() -> Routine {
    co_await NextFrame{};
    co_await NextFrame{};
    innerEnd = rt.time().frameCount;
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    outerResume = rt.time().frameCount;
  };
  host.StartRoutine(outer());
  rt.Run(3);
  EXPECT_EQ(innerEnd, 2);
  // The outer routine goes on in frame 2, where the inner one ends, with no extra frame for the
  // nesting.
  EXPECT_EQ(outerResume, 2);
}

TEST_F(RoutineFixture, NestedRoutineWithoutWaitsRunsInline) {
  std::vector<int> order;
  auto inner = [&]() -> Routine {
    order.push_back(2);
    co_return;
  };
  auto outer = [&]() -> Routine {
    order.push_back(1);
    co_await inner();
    order.push_back(3);
    co_await NextFrame{};
    order.push_back(4);
  };
  host.StartRoutine(outer());
  // An inner routine that never waits costs no frame: 1, 2 and 3 are all logged inside
  // StartRoutine, and 4 needs a step that never comes.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Each way a running routine can be ended; the test below runs once for each.
enum class StopBy { Explicit, HostDisabled, ObjectDeactivated, ObjectDestroyed, StopAll };

class RoutineStopTest : public RoutineFixture, public ::testing::WithParamInterface<StopBy> {};

TEST_P(RoutineStopTest, StoppingEndsNestedRoutinesAndRunsNoneOfTheirCode) {
  int innerSteps = 0, outerAfter = 0;
  auto inner = [&]() -> Routine {
    for (;;) {
      co_await NextFrame{};
      innerSteps++;
    }
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    outerAfter++;
  };
  auto h = host.StartRoutine(outer());
  rt.Run(2);
  ASSERT_EQ(innerSteps, 2);
  switch (GetParam()) {
    case StopBy::Explicit:
      host.StopRoutine(h);
      break;
    case StopBy::HostDisabled:
      host.SetEnabled(false);
      break;
    case StopBy::ObjectDeactivated:
      obj.SetActive(false);
      break;
    case StopBy::ObjectDestroyed:
      rt.scene().Destroy(obj);
      break;
    case StopBy::StopAll:
      host.StopAllRoutines();
      break;
  }
  rt.Run(5);
  // A destroy takes effect at the end of the frame, so that frame still runs.
  EXPECT_EQ(innerSteps, GetParam() == StopBy::ObjectDestroyed ? 3 : 2);
  // The inner loop never returns by itself, so a nonzero count would mean that stopping it had
  // resumed the outer routine as if it had finished.
  EXPECT_EQ(outerAfter, 0);
  EXPECT_EQ(rt.routines().liveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllWays, RoutineStopTest,
                         ::testing::Values(StopBy::Explicit, StopBy::HostDisabled, StopBy::ObjectDeactivated,
                                           StopBy::ObjectDestroyed, StopBy::StopAll));

TEST_F(RoutineFixture, ReenablingDoesNotRestartStoppedRoutines) {
  int steps = 0;
  auto loop = [&]() -> Routine {
    for (;;) {
      co_await NextFrame{};
      steps++;
    }
  };
  host.StartRoutine(loop());
  rt.Step();
  host.SetEnabled(false);
  host.SetEnabled(true);
  rt.Run(3);
  // The one step came before the host was disabled.
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineFixture, RoutineMayStopItself) {
  // Captured by reference because the handle exists only once StartRoutine has returned. The first
  // wait makes sure it is assigned before the routine uses it.
  RoutineHandle self;
  int after = 0;
  auto r = [&]() -> Routine {
    co_await NextFrame{};
    // The routine is running while it is stopped, so it goes on to its next wait and is not
    // resumed from there.
    host.StopRoutine(self);
    co_await NextFrame{};
    after++;
  };
  self = host.StartRoutine(r());
  rt.Run(4);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(host.IsRoutineRunning(self));
}

TEST_F(RoutineFixture, StaleHandleDoesNotStopANewRoutineInTheSameSlot) {
  auto first = host.StartRoutine(Waiter("a", 1));
  // The first routine ends in this step and frees its slot, leaving its handle stale.
  rt.Step();
  auto second = host.StartRoutine(Waiter("b", 5));
  host.StopRoutine(first);
  EXPECT_TRUE(host.IsRoutineRunning(second));
}

TEST_F(RoutineFixture, InactiveHostDoesNotRunRoutines) {
  obj.SetActive(false);
  auto h = host.StartRoutine(Waiter("a", 1));
  EXPECT_FALSE(h);
  // The body did not even reach its first line, so creating a routine runs nothing until it is
  // started.
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
