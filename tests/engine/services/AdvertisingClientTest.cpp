#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/AdvertisingClient.h"

namespace engine {
namespace {

// Writes down every call, in order, with the frame it arrived in.
struct Recorder : AdvertisingListener {
  std::vector<std::string> calls;
  int frame = 0;
  void OnAdReady(std::string_view id) override { calls.push_back(Line("ready", id)); }
  void OnAdFinished(std::string_view id, AdShowResult r) override {
    const char* names[] = {"failed", "skipped", "finished"};
    calls.push_back(Line(std::string("finished:") + names[static_cast<int>(r)], id));
  }
  void OnAdError(std::string_view) override { calls.push_back(Line("error", "")); }
  void OnAdStarted(std::string_view id) override { calls.push_back(Line("started", id)); }
  std::string Line(const std::string& what, std::string_view id) const {
    return std::to_string(frame) + " " + what + " " + std::string(id);
  }
};

struct Ads : ::testing::Test {
  Runtime rt{Runtime::Options{1, 1.0 / 60.0}};
  Recorder recorder;
  std::shared_ptr<AdvertisingClient> client;
  void Make(AdvertisingClient::Options options) {
    client = AdvertisingClient::Install(rt, options);
    client->AddListener(&recorder);
    client->Initialize("kestrabo-desktop", true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++recorder.frame;
      rt.Step();
    }
  }
};

// Placements become ready after the load time, counted in frames of the
// fixed clock; the calls arrive at the start of a frame.
TEST_F(Ads, PlacementsBecomeReadyAfterTheirLoadTimeAndAreAnnouncedBetweenFrames) {
  AdvertisingClient::Options o;
  o.loadSeconds = 1.0;
  Make(o);
  EXPECT_FALSE(client->IsReady("video"));
  Frames(59);
  EXPECT_TRUE(recorder.calls.empty());
  Frames(1);
  EXPECT_TRUE(client->IsReady("video"));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"60 ready bannerPlacement", "60 ready video", "60 ready rewardedVideo"}));
  EXPECT_TRUE(client->IsInitialized());
  EXPECT_EQ(client->gameId(), "kestrabo-desktop");
}

// An interstitial runs its length, or ends early by the player's skip once
// the skip is offered; a rewarded card finishes only when watched to its
// end, and a skip forfeits it. Each card is loaded again after it.
TEST_F(Ads, CardsFinishWhenWatchedAndSkipsAreToldApart) {
  AdvertisingClient::Options o;
  o.loadSeconds = 0.0;
  o.interstitialSeconds = 2.0;
  o.skippableAfterSeconds = 1.0;
  o.rewardedSeconds = 3.0;
  Make(o);
  Frames(1);
  recorder.calls.clear();

  client->Show("video");
  ASSERT_TRUE(client->card());
  EXPECT_FALSE(client->card()->rewarded);
  EXPECT_FALSE(client->IsReady("video")) << "one card at a time";
  Frames(30);
  client->Skip();
  EXPECT_TRUE(client->card()) << "not skippable before a second";
  Frames(30);
  client->Skip();
  EXPECT_FALSE(client->card());
  Frames(1);

  client->Show("rewardedVideo");
  Frames(179);
  EXPECT_TRUE(client->card());
  Frames(1);
  EXPECT_FALSE(client->card());
  Frames(1);
  client->Show("rewardedVideo");
  Frames(60);
  client->Skip();
  Frames(1);
  // Calls made between frames arrive at the start of the next one; a card
  // that ends inside a frame is told in that frame.
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"2 started video", "62 finished:skipped video", "62 ready video",
                                      "63 started rewardedVideo", "242 finished:finished rewardedVideo",
                                      "242 ready rewardedVideo", "244 started rewardedVideo",
                                      "304 finished:skipped rewardedVideo", "304 ready rewardedVideo"}));
  EXPECT_EQ(client->cardsShown(true), 2);
  EXPECT_EQ(client->cardsShown(false), 1);
}

// Off: nothing is ever ready, a show fails, no banner. Instant: ready at
// once, and a shown card finishes on the next frame. A listener removed
// hears nothing more.
TEST_F(Ads, OffNeverShowsAndInstantFinishesAtOnce) {
  AdvertisingClient::Options off;
  off.mode = AdvertisingClient::Mode::Off;
  Make(off);
  Frames(600);
  EXPECT_FALSE(client->IsReady("rewardedVideo"));
  client->ShowBanner("bannerPlacement");
  EXPECT_FALSE(client->bannerShown());
  client->Show("rewardedVideo");
  Frames(1);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"601 error ", "601 finished:failed rewardedVideo"}));

  Runtime other{Runtime::Options{1, 1.0 / 60.0}};
  AdvertisingClient::Options instant;
  instant.mode = AdvertisingClient::Mode::Instant;
  auto quick = AdvertisingClient::Install(other, instant);
  Recorder heard;
  quick->AddListener(&heard);
  quick->Initialize("g", false);
  other.Step();
  EXPECT_TRUE(quick->IsReady("rewardedVideo"));
  quick->ShowBanner("bannerPlacement");
  EXPECT_TRUE(quick->bannerShown());
  quick->Show("rewardedVideo");
  other.Step();
  EXPECT_FALSE(quick->card());
  EXPECT_EQ(heard.calls.size(), 6u);
  EXPECT_EQ(heard.calls[4], "0 finished:finished rewardedVideo");
  quick->RemoveListener(&heard);
  quick->Show("video");
  other.Step();
  other.Step();
  EXPECT_EQ(heard.calls.size(), 6u);
}

}  // namespace
}  // namespace engine
