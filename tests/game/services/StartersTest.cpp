/*
 * Loads one scene twice around a shared ServiceClients and checks, through the clients it holds,
 * the event log and the captured log lines, that the second load starts nothing again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "game/services/PrimaryAnalyticsStarter.h"
#include "game/services/SecondaryAnalyticsStarter.h"
#include "game/services/ServiceClients.h"
#include "game/services/SocialClientStarter.h"

namespace kestrabo {
namespace {

// The three starters do their work at their object's first frame, once a
// run: a scene loaded again around them starts no client twice. The social
// client's start is told in the diagnostic lines, and the analytics key is
// never among them.
TEST(ServiceStarters, StartEachClientOnceAtTheFirstFrameAndTellTheSocialStartInTheLog) {
  std::vector<std::string> lines;
  // Each entry is stored as "sub: line", the form the social check compares against. The sink
  // writes into a local vector, so the previous sink is kept to be put back before that vector
  // goes.
  auto previous = engine::Log::SetSink([&](std::string_view sub, std::string_view line) {
    lines.push_back(std::string(sub) + ": " + std::string(line));
  });

  // Held outside the scene, so what the first load started is still there for the second load's
  // starters to find.
  auto clients = std::make_shared<ServiceClients>();
  clients->environment.events = std::make_shared<engine::EventLog>();
  clients->environment.version = "1.0.0";
  const std::string key = "QW7NB4ZKTR2HXM9LPY6F";
  engine::Runtime rt;
  // Runs at each load: the second one makes new starter components but hands them the same
  // clients.
  rt.sceneManager().Register("Loading", [&](engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("Services");
    auto& primary = o.AddComponent<PrimaryAnalyticsStarter>();
    primary.ANALYTICS_API_KEY = key;
    primary.clients = clients;
    o.AddComponent<SecondaryAnalyticsStarter>().clients = clients;
    o.AddComponent<SocialClientStarter>().clients = clients;
  });
  rt.sceneManager().LoadNow("Loading");
  EXPECT_FALSE(clients->analytics) << "nothing starts before the first frame";
  rt.Step();
  ASSERT_TRUE(clients->analytics);
  ASSERT_TRUE(clients->secondary);
  ASSERT_TRUE(clients->social);
  EXPECT_TRUE(clients->analytics->settings().crashReporting);
  EXPECT_TRUE(clients->analytics->settings().logging);
  EXPECT_EQ(clients->analytics->settings().logLevel, engine::AnalyticsClient::LogLevel::Verbose);
  EXPECT_FALSE(clients->analytics->settings().messaging);
  EXPECT_TRUE(clients->secondary->initialized());

  const auto first = clients->analytics;
  rt.sceneManager().LoadNow("Loading");
  rt.Step();
  // Compares identity, since a second client with equal settings would pass a check of the
  // settings alone.
  EXPECT_EQ(clients->analytics, first);
  // Counted over both loads: restarting either analytics client would add a third line.
  EXPECT_EQ(clients->environment.events->lines().size(), 2u) << "one start event of each analytics client";

  int social = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(key), std::string::npos) << line;
    // The whole line must match, and the count spans both loads, so a repeated social start would
    // give 2.
    if (line == "social: OnInitCompleteCalled IsLoggedIn='False' IsInitialized='True'") ++social;
  }
  EXPECT_EQ(social, 1);
  engine::Log::SetSink(previous);
}

}  // namespace
}  // namespace kestrabo
