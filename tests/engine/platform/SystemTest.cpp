/*
 * Checks which addresses the engine agrees to open, and what OpenURL and the haptic pulses do in
 * headless mode. The last two tests run their calls with headless on and then read the trace lines
 * those calls left in the test world. Both switch headless off again, because it is set by a free
 * function and not by the world.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/platform/System.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(UrlFilterTest, OnlyPlainAddressesPass) {
  struct Case {
    // A std::string, because one case holds a NUL byte. Its explicit length 21 covers 20 ordinary
    // characters and the NUL; without it the string would end early and pass as valid.
    std::string url;
    bool ok;
  } cases[] = {
      {"https://example.com/page?x=1", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/", true},
      {"instagram://user?username=studio", true},
      {"twitter://user?id=12345", true},
      {"", false},
      {"example.com/page", false},  // no scheme
      {"://example.com", false},
      {"https://exa mple.com", false},  // whitespace
      {"https://example.com/\tx", false},
      {std::string("https://example.com/\0x", 21), false},
      {"https://example.com/\n", false},
      {"https://ex\xc3\xa4mple.com", false},  // not percent-encoded
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript://%0aalert(1)", false},
      {"data:text/html,hi", false},
      {"https://", false},  // no host
      {"https:///path", false},
      {"https:example.com", false},
      {"mailto:someone@example.com", false},  // not an address of the kind we open
      {"1http://example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(OpenUrlTest, HeadlessRequestsAreTracedWithoutOpening) {
  test::TestWorld world;
  eng::SetHeadless(true);
  // True means the address was accepted, although the trace below shows that nothing was opened.
  EXPECT_TRUE(eng::OpenURL("https://example.com/a"));
  EXPECT_FALSE(eng::OpenURL("javascript:alert(1)"));
  eng::SetHeadless(false);
  auto lines = world.TraceOf("openurl");
  // An ASSERT, since the lines are indexed next.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["url"], "https://example.com/a");
  EXPECT_EQ(lines[0]["refused"], false);
  EXPECT_EQ(lines[0]["opened"], false);
  EXPECT_EQ(lines[1]["refused"], true);
  EXPECT_EQ(lines[1]["reason"], "scheme not allowed");
}

TEST(HapticsTest, SwitchOffSuppressesThePulseButTheTraceShowsIt) {
  test::TestWorld world;
  eng::SetHeadless(true);
  // The counter may already hold pulses from earlier tests, so only the difference is compared.
  const int before = eng::haptics::PulsesPlayed();
  eng::haptics::SetEnabled(true);
  eng::haptics::LightImpact();
  EXPECT_EQ(eng::haptics::PulsesPlayed(), before + 1);
  eng::haptics::SetEnabled(false);
  eng::haptics::LightImpact();
  EXPECT_EQ(eng::haptics::PulsesPlayed(), before + 1);
  // Leaves pulses switched on for whatever runs next.
  eng::haptics::SetEnabled(true);
  eng::SetHeadless(false);
  auto lines = world.TraceOf("haptic");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["pulse"], "light");
  EXPECT_EQ(lines[0]["enabled"], true);
  EXPECT_EQ(lines[1]["enabled"], false);
}

}  // namespace
