/*
 * Checks the order in which Event calls its handlers, and that one connected in mid-raise waits
 * for the next raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Event.h"

namespace kestrabo {
namespace {

TEST(Event, RaisesToEveryHandlerInTheOrderConnectedWithTheArguments) {
  Event<int, const std::string&> changed;
  std::vector<std::string> heard;
  EXPECT_FALSE(changed.connected());
  changed.Raise(1, "nobody listens");  // nothing connected: nothing happens

  changed.Connect([&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
  changed.Connect([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
  EXPECT_TRUE(changed.connected());
  changed.Raise(7, "x");
  changed.Raise(8, "y");
  // Raise runs both handlers before it returns, so a7 and b7 come before a8.
  EXPECT_EQ(heard, (std::vector<std::string>{"a7x", "b7x", "a8y", "b8y"}));
}

TEST(Event, AHandlerConnectedDuringARaiseHearsOnlyTheNextOne) {
  Event<> tick;
  int late = 0;
  int early = 0;
  tick.Connect([&] {
    // Connects while Event is still calling this handler; the guard adds just one, so late goes 0,
    // then 1.
    if (++early == 1) tick.Connect([&] { ++late; });
  });
  tick.Raise();
  EXPECT_EQ(late, 0);
  tick.Raise();
  EXPECT_EQ(early, 2);
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace kestrabo
