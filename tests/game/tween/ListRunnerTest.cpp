#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenFixture.h"
#include "game/tween/AnimateList.h"
#include "game/tween/AnimationCoroutine.h"

namespace kestrabo {
namespace {

using testing::Probe;
using testing::TweenTest;
using Event = Probe::Event;

class ListRunner : public TweenTest {
 protected:
  std::vector<std::shared_ptr<Animate>> Members(int count, int frames) {
    std::vector<std::shared_ptr<Animate>> list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_shared<Probe>(log, i, frames));
    return list;
  }
  int Starts(int id = -1) const {
    int n = 0;
    for (const Event& e : log) n += e.what == 's' && (id < 0 || e.id == id);
    return n;
  }
  std::vector<Event> log;
};

TEST_F(ListRunner, OneAfterAnotherPlaysLoopCountPlusOnePasses) {
  struct Case {
    LoopType loop;
    int count;
    int passes;
  };
  const Case cases[] = {
      {LoopType::Once, 0, 1},     {LoopType::Once, 4, 1},    {LoopType::Repeat, 2, 3},
      {LoopType::PingPong, 1, 2}, {LoopType::Repeat, -1, 0},
  };
  for (const Case& c : cases) {
    log.clear();
    auto h = host.StartRoutine(AnimationCoroutine::runCoroutinesOneAfterOther(Members(2, 3), c.loop, c.count));
    Frames(60);
    EXPECT_FALSE(host.IsRoutineRunning(h));
    EXPECT_EQ(Starts(0), c.passes) << static_cast<int>(c.loop) << " x" << c.count;
    EXPECT_EQ(Starts(1), c.passes) << static_cast<int>(c.loop) << " x" << c.count;
  }
}

TEST_F(ListRunner, OneAfterAnotherStartsEachMemberWhenThePreviousEnds) {
  host.StartRoutine(AnimationCoroutine::runCoroutinesOneAfterOther(Members(3, 2), LoopType::Repeat, 1));
  Frames(20);
  ASSERT_EQ(log.size(), 12u);
  for (size_t i = 0; i + 1 < log.size(); i += 2) {
    EXPECT_EQ(log[i].what, 's');
    EXPECT_EQ(log[i + 1].what, 'e');
    EXPECT_EQ(log[i].id, log[i + 1].id);
    EXPECT_EQ(log[i].id, static_cast<int>((i / 2) % 3));
    if (i >= 2) {
      EXPECT_EQ(log[i].frame, log[i - 1].frame);  // the next starts in the frame the last ended
    }
  }
}

// Three members 0.125 s apart: started at 0, 0.125 and 0.25 s; the runner
// waits another 0.125 s after the third and then until all have ended.
TEST_F(ListRunner, AllAtOnceSpacesStartsByRealTime) {
  runtime.time().timeScale = 0.0f;  // the spacing is real time
  int64_t endFrame = -1;
  auto outer = [&]() -> engine::Routine {
    co_await AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(engine::Ref<engine::Component>(&host),
                                                                    Members(3, 1), LoopType::Once, 0, 0.125f);
    endFrame = runtime.time().frameCount;
  };
  const int64_t f0 = frame();
  const double t0 = runtime.time().realtimeSinceStartup;
  host.StartRoutine(outer());
  Frames(20);
  ASSERT_EQ(Starts(), 3);
  std::vector<double> starts;
  for (const Event& e : log)
    if (e.what == 's') starts.push_back(e.realTime - t0);
  EXPECT_DOUBLE_EQ(starts[0], 0.0);
  EXPECT_DOUBLE_EQ(starts[1], 0.125);
  EXPECT_DOUBLE_EQ(starts[2], 0.25);
  // Third start at frame f0 + 4, its member ends at f0 + 5, the wait after it ends at f0 + 6.
  EXPECT_EQ(endFrame, f0 + 6);
}

TEST_F(ListRunner, AllAtOnceWaitsForTheLongestMember) {
  std::vector<std::shared_ptr<Animate>> list{std::make_shared<Probe>(log, 0, 2), std::make_shared<Probe>(log, 1, 7),
                                             std::make_shared<Probe>(log, 2, 1)};
  int64_t endFrame = -1;
  auto outer = [&]() -> engine::Routine {
    co_await AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(engine::Ref<engine::Component>(&host), list,
                                                                    LoopType::Once, 0, 0.0f);
    endFrame = runtime.time().frameCount;
  };
  const int64_t f0 = frame();
  host.StartRoutine(outer());
  for (const Event& e : log) {
    if (e.what == 's') {
      EXPECT_EQ(e.frame, f0);  // no spacing: all in the same frame
    }
  }
  Frames(12);
  // The longest member ends in frame f0 + 7; the runner, started first,
  // looks before it in each frame and so sees the list empty one frame on.
  EXPECT_EQ(endFrame, f0 + 8);
}

TEST_F(ListRunner, AllAtOncePassesFollowTheSameCountRule) {
  struct Case {
    LoopType loop;
    int count;
    int passes;
  };
  const Case cases[] = {{LoopType::Once, 3, 1}, {LoopType::Repeat, 1, 2}, {LoopType::PingPong, 2, 3}};
  for (const Case& c : cases) {
    log.clear();
    auto h = host.StartRoutine(AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(
        engine::Ref<engine::Component>(&host), Members(2, 3), c.loop, c.count, 0.0f));
    Frames(40);
    EXPECT_FALSE(host.IsRoutineRunning(h));
    EXPECT_EQ(Starts(0), c.passes);
    // A pass starts only after every member of the previous one has ended.
    int started = 0;
    int ended = 0;
    for (const Event& e : log) {
      if (e.what != 's') {
        ++ended;
        continue;
      }
      if (e.id == 0) {
        EXPECT_EQ(started, ended);
      }
      ++started;
    }
  }
}

TEST_F(ListRunner, EndlessRunnersOverEmptyListsStillGiveBackTheFrame) {
  auto a = host.StartRoutine(AnimationCoroutine::runCoroutinesOneAfterOther({}, LoopType::Repeat, 0));
  auto b = host.StartRoutine(AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(
      engine::Ref<engine::Component>(&host), {}, LoopType::PingPong, 0, 0.0f));
  Frames(5);
  EXPECT_TRUE(host.IsRoutineRunning(a));
  EXPECT_TRUE(host.IsRoutineRunning(b));
}

TEST_F(ListRunner, EndlessListsKeepPlaying) {
  auto h = host.StartRoutine(AnimationCoroutine::runCoroutinesOneAfterOther(Members(1, 2), LoopType::Repeat, 0));
  Frames(20);
  EXPECT_TRUE(host.IsRoutineRunning(h));
  EXPECT_EQ(Starts(0), 11);
}

// Members run on the list's host; if that host stops them, a runner that
// lives elsewhere must not wait for them forever.
TEST_F(ListRunner, MembersStoppedWithTheirHostReleaseTheRunner) {
  auto& other = MakeObject("other").AddComponent<testing::Host>();
  bool ended = false;
  auto outer = [&]() -> engine::Routine {
    co_await AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(engine::Ref<engine::Component>(&other),
                                                                    Members(2, 50), LoopType::Once, 0, 0.0f);
    ended = true;
  };
  host.StartRoutine(outer());
  Frames(3);
  other.SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(ended);
  EXPECT_EQ(Starts(), 2);
}

TEST_F(ListRunner, ReadyRoutinesRunAllAtOnceAndAreAwaited) {
  std::vector<engine::Routine> routines;
  for (auto& m : Members(3, 4)) routines.push_back(m->Run());
  int64_t endFrame = -1;
  auto outer = [&]() -> engine::Routine {
    co_await AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(engine::Ref<engine::Component>(&host), 0.0f,
                                                                    std::move(routines));
    endFrame = runtime.time().frameCount;
  };
  const int64_t f0 = frame();
  host.StartRoutine(outer());
  Frames(10);
  EXPECT_EQ(Starts(), 3);
  EXPECT_EQ(endFrame, f0 + 5);  // members end in f0 + 4, seen empty the frame after
}

TEST_F(ListRunner, ListObjectPicksItsRunnerByPlaybackType) {
  // RunOneAfterOne ignores the spacing: members follow each other at once.
  AnimateList sequence(engine::Ref<engine::Component>(&host), ListPlaybackType::RunOneAfterOne, Members(2, 1));
  sequence.WaitInBetween(1.0f);
  const int64_t f0 = frame();
  host.StartRoutine(sequence.Run());
  Frames(5);
  ASSERT_EQ(Starts(), 2);
  EXPECT_EQ(log[2].frame, f0 + 1);

  log.clear();
  AnimateList together(engine::Ref<engine::Component>(&host), ListPlaybackType::RunAtOnce, Members(2, 1));
  together.Looping(LoopType::Repeat, 1);
  host.StartRoutine(together.Run());
  Frames(10);
  EXPECT_EQ(Starts(0), 2);  // a counted list plays LoopCount + 1 times

  log.clear();
  AnimateList unknown(engine::Ref<engine::Component>(&host), static_cast<ListPlaybackType>(5), Members(2, 1));
  auto h = host.StartRoutine(unknown.Run());
  EXPECT_FALSE(host.IsRoutineRunning(h));
  EXPECT_EQ(Starts(), 0);
}

TEST_F(ListRunner, ListResetResetsEveryMemberInOrder) {
  AnimateList list(engine::Ref<engine::Component>(&host), ListPlaybackType::RunAtOnce, Members(3, 1));
  list.ResetToStart();
  ASSERT_EQ(log.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(log[static_cast<size_t>(i)].what, 'r');
    EXPECT_EQ(log[static_cast<size_t>(i)].id, i);
  }
}

}  // namespace
}  // namespace kestrabo
