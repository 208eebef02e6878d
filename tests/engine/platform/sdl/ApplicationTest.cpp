/*
 * Covers three parts of the platform layer: which web addresses may be opened, how a quit request
 * ends the run loop, and how SDL key codes become the engine's own. A fake opener and a log sink
 * stand in for the desktop, so the tests start no browser and can see both what was passed on and
 * what was refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/sdl/detail/KeyMap.h"

namespace engine::test {
namespace {

// An address needs the http or https scheme, in either case, and a host directly after the
// slashes. Spaces, line breaks and quotes are refused wherever the table puts them, including a
// leading space.
TEST(ApplicationTest, OnlyWebAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/kestrabo", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://", false},
      {"https:///path", false},
      {"https://@host", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"market://details?id=x", false},
      {"mailto:a@b.c", false},
      {"ftp://example.org", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"https://example.org/\"quote", false},
      {" https://example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::IsOpenableURL(c.url), c.ok) << c.url;
}

TEST(ApplicationTest, OpenUrlRefusesWithALogLineAndOpensWebPagesThroughThePlatform) {
  Runtime rt;
  Application app(rt);
  std::vector<std::string> opened, lines;
  // The opener records the address and reports success. The refused address must not reach it, so
  // the list ends with one entry.
  app.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  auto previous = Log::SetSink([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(app.OpenURL("file:///home/player/secret"));
  EXPECT_TRUE(app.OpenURL("https://example.org/store"));
  // The sink refers to a local vector, so the old one is put back before that vector goes away,
  // and before an ASSERT could leave the test early.
  Log::SetSink(previous);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("refused"), std::string::npos);
  EXPECT_EQ(lines[0].find("secret"), std::string::npos);  // a refused address is not echoed
}

TEST(ApplicationTest, QuitEndsTheRunAfterTheFrame) {
  Runtime rt;
  Application app(rt);
  // Quit is called before the loop starts, so Run(100) must return with the frame count still at
  // 0.
  app.Quit();
  rt.Run(100);
  EXPECT_EQ(rt.time().frameCount, 0);
}

TEST(KeyMapTest, EscapeIsTheBackKeyAndLettersMapInOrder) {
  EXPECT_EQ(detail::FromSdlKey(SDLK_ESCAPE), KeyCode::Escape);
  // Two SDL keys share Escape, so game code handles the back key without a case of its own. Keys
  // with no counterpart give None.
  EXPECT_EQ(detail::FromSdlKey(SDLK_AC_BACK), KeyCode::Escape);
  EXPECT_EQ(detail::FromSdlKey(SDLK_a), KeyCode::A);
  EXPECT_EQ(detail::FromSdlKey(SDLK_z), KeyCode::Z);
  EXPECT_EQ(detail::FromSdlKey(SDLK_7), KeyCode::Alpha7);
  EXPECT_EQ(detail::FromSdlKey(SDLK_F11), KeyCode::F11);
  EXPECT_EQ(detail::FromSdlKey(SDLK_CAPSLOCK), KeyCode::None);
}

}  // namespace
}  // namespace engine::test
