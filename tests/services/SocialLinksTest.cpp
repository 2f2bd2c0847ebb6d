// The social and link buttons: the deep link or address handed to the system
// (headless runs record it without opening it) and the design event, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "services/SocialButton.h"
#include "services/UrlButton.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// Puts a button and one link component on an object, raises the button's onClick and compares the
// complete ordered list of kit calls and open requests. A test sets the component's field, runs a
// frame so that it can start, and clears the captured trace, so that what start-up wrote is not
// part of the comparison. The social buttons make their link call, open the profile and then
// report; the url button reports first and opens afterwards.
class Links : public ::testing::Test {
 protected:
  void SetUp() override { world.Boot(); }

  // Returns the link component and hands the button out through the reference. The button goes on
  // first, so it is already there when T is added.
  template <class T>
  T* MakeButton(eng::Button*& button) {
    eng::GameObject* go = eng::GameObject::Create("Link");
    button = go->AddComponent<eng::Button>();
    return go->AddComponent<T>();
  }

  /// The kit calls and the system's open requests, in order, as short words.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    // Lines of other kinds are passed over. Arguments are appended as compact JSON, so a call
    // without arguments ends in [].
    for (auto& line : world.TraceOf()) {
      if (line["kind"] == "kit")
        out.push_back(line["call"].get<std::string>() + line["args"].dump());
      // A refused request is listed too, with the mark at its end. With an empty address nothing
      // stands between the two spaces, which gives "open  refused".
      if (line["kind"] == "openurl")
        out.push_back("open " + line["url"].get<std::string>() +
                      (line["refused"] == true ? " refused" : ""));
    }
    return out;
  }

  test::TestWorld world;
};

TEST_F(Links, TheInstagramButtonOpensTheProfileThenReports) {
  eng::Button* button = nullptr;
  auto* social = MakeButton<SocialButton>(button);
  social->network = "instagram";
  world.Frames(1);
  world.engine().trace.ClearCaptured();
  button->onClick.Raise();
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"NimboFB.LinkToInstagram[]",
                                      "open instagram://user?username=runnerstudio.games",
                                      "NimboAnalytics.NewDesignEvent[\"InstagramButton\",\"\"]"}));
}

TEST_F(Links, TheTwitterButtonOpensTheProfileThenReports) {
  eng::Button* button = nullptr;
  auto* social = MakeButton<SocialButton>(button);
  social->network = "twitter";
  world.Frames(1);
  world.engine().trace.ClearCaptured();
  button->onClick.Raise();
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "NimboFB.LinkToTwitter[]", "open twitter://user?id=1583005123456789012",
                         "NimboAnalytics.NewDesignEvent[\"TwitterButton\",\"\"]"}));
}

struct UrlCase {
  const char* url;
  const char* opened;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << (*c.url ? c.url : "no address");
}

// Links already derives from Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class LinkUrls : public Links, public ::testing::WithParamInterface<UrlCase> {};

// The refused rows still expect the design event and the open request: the button hands the
// address on, and the refusal shows in the request's own trace line.
TEST_P(LinkUrls, ReportsThenOpensOnlyWhatTheSystemMayOpen) {
  eng::Button* button = nullptr;
  auto* link = MakeButton<UrlButton>(button);
  link->url = GetParam().url;
  world.Frames(1);
  world.engine().trace.ClearCaptured();
  button->onClick.Raise();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"NimboAnalytics.NewDesignEvent[\"\",\"\"]",
                                               GetParam().opened}));
}

INSTANTIATE_TEST_SUITE_P(Table, LinkUrls,
                         ::testing::Values(UrlCase{"https://runner.example.com/privacy",
                                                   "open https://runner.example.com/privacy"},
                                           UrlCase{"javascript:alert(1)",
                                                   "open javascript:alert(1) refused"},
                                           UrlCase{"", "open  refused"}),
                         test::PrintedName());

}  // namespace
