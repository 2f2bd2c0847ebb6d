// The small widgets: the cover between levels, the loading caption, the frame
// counter, the link text, the scene separator, the star row and the finale's
// power bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fight/FinaleController.h"
#include "tests/support/TestWorld.h"
#include "tests/ui/ScreensGame.h"
#include "ui/FPSCounter.h"
#include "ui/FinalUI.h"
#include "ui/LinkTMP.h"
#include "ui/LoadingScreen.h"
#include "ui/SceneFaderUI.h"
#include "ui/Spliter.h"
#include "ui/StarsUI.h"

namespace {

// Looks the fader up anew at each call and dereferences the result unchecked, so a ScreensGame
// must exist and have built its screens first.
SceneFaderUI& Fader() {
  return *eng::FindObjectOfType<SceneFaderUI>(true);
}

TEST(SceneFader, CoversFromTheFirstFrameUntilTheLevelHasLoadedThenFadesInHalfASecond) {
  test::ScreensGame g;
  g.run.Frames(1);
  // The cover and the caption are held by reference across the restart below, which relies on the
  // same fader staying alive from level to level.
  eng::Image& cover = *Fader().fadeImage;
  EXPECT_FLOAT_EQ(cover.color.w, 1.0f);
  EXPECT_FALSE(cover.raycastTarget);  // it never swallows a tap
  eng::GameObject& caption = Fader().transform().GetChild(0)->gameObject();
  EXPECT_TRUE(caption.activeInHierarchy());
  g.Start();
  EXPECT_FALSE(caption.activeInHierarchy());
  // The fade takes 30 frames: 15 land in the middle of it, and the 20 after that go past its end.
  g.run.Frames(15);
  EXPECT_GT(cover.color.w, 0.0f);
  EXPECT_LT(cover.color.w, 1.0f);
  g.run.Frames(20);
  EXPECT_FLOAT_EQ(cover.color.w, 0.0f);

  // The next level: opaque at once, with no fade in, and the caption back.
  g.game().RestartLevel();
  // Stops at the second loading event, the first having come from the start of the game, so the
  // cover is examined at that moment and a gradual fade to black would be caught half way.
  g.run.RunUntil([&] { return g.Count("OnLevelStartLoading") == 2; });
  EXPECT_FLOAT_EQ(cover.color.w, 1.0f);
  EXPECT_TRUE(caption.activeInHierarchy());
  ASSERT_TRUE(g.WaitForLoad(2));
  g.run.Frames(35);
  EXPECT_FLOAT_EQ(cover.color.w, 0.0f);
}

TEST(SceneFader, ALoadStartedWhileItFadesCoversAtOnceAndStaysCovered) {
  test::ScreensGame g;
  g.Start();
  // Ten of the fade's 30 frames have passed, so the cover is partly clear. A fade that kept
  // running after the new load would pull the value below 1 again in the next frame.
  g.run.Frames(10);
  g.game().LoadLevel();
  g.run.Frames(1);
  EXPECT_FLOAT_EQ(Fader().fadeImage->color.w, 1.0f);
}

// One row: the game time in seconds, the dots added per second, and the full text expected for
// them.
struct CaptionCase {
  double time;
  float speed;
  const char* caption;
};

TEST(LoadingScreen, CountsItsDotsUpAndStartsOver) {
  // The dots are the whole part of time x speed, wrapped at four: 5.5 gives 5, then 1 dot; 1.25 at
  // speed 2 gives 2.5, then 2. A time of -1 wraps round to 3 dots, where a plain remainder would
  // be negative. The row near 1e9 needs double precision, as a float there has steps of 64 and
  // would lose the 2.5.
  const CaptionCase cases[] = {
      {0.0, 1, "Loading"},     {0.99, 1, "Loading"},       {1.0, 1, "Loading."},
      {2.5, 1, "Loading.."},   {3.2, 1, "Loading..."},     {4.0, 1, "Loading"},
      {5.5, 1, "Loading."},    {1.25, 2, "Loading.."},     {0.5, 0, "Loading"},
      {-1.0, 1, "Loading..."}, {1e9 + 2.5, 1, "Loading.."}};
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(LoadingScreen::Caption("Loading", c.time, c.speed), c.caption);
  }
}

TEST(LoadingScreen, ShowsTheCaptionOfTheGameTimeEveryFrameWhileShown) {
  test::TestWorld world;
  world.Boot();
  auto* text = test::Spawn<eng::Text>("Caption");
  auto* loading = text->gameObject().AddComponent<LoadingScreen>();
  loading->loadingTMP = text;
  world.Frames(150);  // 2.5 s
  EXPECT_EQ(text->text, "Loading..");
  text->gameObject().SetActive(false);
  // One more second would bring the time to 3.5 s and a third dot, so an unchanged text shows that
  // the hidden caption is not updated.
  world.Frames(60);
  EXPECT_EQ(text->text, "Loading..");  // hidden: left as it was
}

TEST(FPSCounter, ShowsTheFramesOfTheLastSecondAndKeepsItsTextUntilThen) {
  test::TestWorld world;
  world.Boot();
  auto* text = test::Spawn<eng::Text>("Counter");
  // A mark that is not a number, so the first count written over it can be told apart from the
  // initial text.
  text->text = "--";
  text->gameObject().AddComponent<FPSCounter>()->counterText = text;
  world.Frames(30);
  EXPECT_EQ(text->text, "--");
  // Now 70 frames have run, so one full second has been counted. The frame on the border may fall
  // on either side, hence 60 or 61.
  world.Frames(40);
  const int first = std::stoi(text->text);
  EXPECT_TRUE(first == 60 || first == 61) << first;
  // After 190 frames the count must still be about 60; a counter that was not reset each second
  // would show far more.
  world.Frames(120);
  const int later = std::stoi(text->text);
  EXPECT_TRUE(later == 60 || later == 61) << later;
}

struct LinkCase {
  const char* id;
  const char* address;  ///< "" when refused
};

TEST(LinkTMP, OpensWebPagesOnlyOverHttpsOrTheSchemeTheyAlreadyHave) {
  const LinkCase cases[] = {
      {"example.com/privacy", "https://example.com/privacy"},
      {"www.example.com", "https://www.example.com"},
      {"example.com:8080/help", "https://example.com:8080/help"},
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"HTTP://example.com", "HTTP://example.com"},
      {"http://example.com", "http://example.com"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"ftp://example.com/x", ""},
      {"instagram://user?username=x", ""},
      {"mailto:someone@example.com", ""},
      {"example.com/a page", ""},
      {"example.com/\tx", ""},
      {" example.com", ""},
      {"", ""},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(LinkTMP::AddressOf(c.id), c.address);
  }
}

// Clicks a real text with two links by way of pointer input and reads the outcome from the world's
// trace of opened addresses and log lines.
class LinkClick : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    auto* canvas = test::Spawn<eng::Canvas>("Canvas");
    test::Spawn<eng::EventSystem>("Events");
    eng::GameObject* go = eng::GameObject::Create("Links");
    go->transform().SetParent(&canvas->transform(), false);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->sizeDelta = {700, 100};
    text = go->AddComponent<eng::Text>();
    text->fontSize = 40;
    text->alignment = eng::TextAnchor::MiddleLeft;
    // Links are numbered in the order they appear: 0 has an address that opens, 1 one that is
    // refused.
    text->text =
        R"(<link="example.com/privacy">Privacy</link> and <link="javascript:x">Bad</link>)";
    link = go->AddComponent<LinkTMP>();
    link->textMessage = text;
    world.Frames(1);
  }
  /// Clicks the first character of the link `index`.
  void ClickLink(int index) {
    for (const auto& cell : text->layout().linkCells)
      if (cell.link == index) {
        // The cell's box is in the text's own space. ToCanvas moves its centre to canvas units,
        // and the scale factor turns those into the screen pixels that pointer events use.
        const glm::vec2 screen =
            text->space().ToCanvas(cell.box.center()) * text->space().canvas->scaleFactor();
        Click(screen);
        return;
      }
    // Reached only if no cell belongs to the link. Without this failure, a test that expects
    // nothing to open would pass without having clicked.
    ADD_FAILURE() << "no link " << index;
  }
  void Click(glm::vec2 screen) {
    // Press and release go in at the same point but in separate frames, so each is handled in a
    // frame of its own.
    world.engine().input.Push({eng::PointerEvent::Type::Down, screen, true, 0});
    world.Frames(1);
    world.engine().input.Push({eng::PointerEvent::Type::Up, screen, true, 0});
    world.Frames(1);
  }
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (auto& l : world.TraceOf("openurl")) out.push_back(l["url"]);
    return out;
  }
  std::vector<std::string> Logged() {
    std::vector<std::string> out;
    for (auto& l : world.TraceOf("log")) out.push_back(l["line"]);
    return out;
  }
  test::TestWorld world;
  eng::Text* text = nullptr;
  LinkTMP* link = nullptr;
};

TEST_F(LinkClick, AClickOnALinkOpensItsPageAndLogsTheId) {
  ClickLink(0);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_EQ(Logged(), (std::vector<std::string>{"Open link example.com/privacy"}));
}

TEST_F(LinkClick, ARefusedLinkIsLoggedAndNothingOpens) {
  ClickLink(1);
  EXPECT_TRUE(Opened().empty());
  // Comparing the whole list also rules out a second line, such as one saying that the link was
  // opened.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"Link refused: javascript:x"}));
}

TEST_F(LinkClick, AClickBesideTheLinksDoesNothing) {
  const eng::Rect r = text->screenRect();
  // The short text is aligned left in a box 700 wide, so a point 5 pixels inside the right edge
  // hits the widget but no link. The rect is already in screen pixels and needs no scaling.
  Click({r.max.x - 5, r.center().y});
  EXPECT_TRUE(Opened().empty());
  EXPECT_TRUE(Logged().empty());
}

TEST(Spliter, LetsItsChildrenGoToTheRootWhereTheyStand) {
  test::TestWorld world;
  world.Boot();
  auto* spliter = test::Spawn<Spliter>("--- Track ---");
  spliter->transform().SetPosition({10, 0, 5});
  std::vector<eng::GameObject*> kids;
  // Several children, because a loop that steps forward through the list while each release
  // shortens it would leave some behind.
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* kid = eng::GameObject::Create("Kid" + std::to_string(i));
    kid->transform().SetParent(&spliter->transform(), false);
    // Local to a parent at (10, 0, 5), so kid 1 stands at (11, 1, 5) in the world. Letting go must
    // keep that place; keeping the local values instead would move it to (1, 1, 0).
    kid->transform().SetLocalPosition({static_cast<float>(i), 1, 0});
    kids.push_back(kid);
  }
  world.Frames(1);
  EXPECT_EQ(spliter->transform().childCount(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kids[i]->transform().parent(), nullptr);
    EXPECT_EQ(kids[i]->transform().position(), glm::vec3(10 + i, 1, 5));
  }
  EXPECT_EQ(spliter->TextAlignment(), eng::TextAnchor::MiddleCenter);
  EXPECT_EQ(spliter->BackgroundColor(), glm::vec4(0, 0, 0, 1));
}

TEST(StarsUI, FillsTheFirstCountStars) {
  test::TestWorld world;
  world.Boot();
  auto* stars = test::Spawn<StarsUI>("Stars");
  stars->starIcon = "star";
  stars->starBackgroundIcon = "ring";
  for (int i = 0; i < 3; ++i) stars->stars.push_back(test::Spawn<eng::Image>("Star"));
  const struct {
    int count;
    const char* shown;
  } cases[] = {{0, "---"}, {1, "*--"}, {2, "**-"}, {3, "***"}, {7, "***"}, {-1, "---"}};
  // All rows use the same widget, so falling from 7 to -1 also checks that filled stars are
  // emptied again. Counts beyond either end act like the nearest possible one: 7 fills all three,
  // -1 none.
  for (const auto& c : cases) {
    stars->SetCount(c.count);
    std::string shown;
    for (auto& s : stars->stars) shown += s->sprite == "star" ? '*' : '-';
    EXPECT_EQ(shown, c.shown) << c.count;
  }
}

TEST(FinaleBar, ShowsWhileTheFinaleRunsAndFillsWithTheHitPower) {
  test::ScreensGame g;
  g.Start();
  FinalUI& bar = *g.menu().finalUI;
  // Fetched after Start, once the game is up. No frame runs between the calls below, so the bar
  // has to react to the finale within each call.
  FinaleController& finale = *FinaleController::Instance();
  EXPECT_FALSE(bar.content->activeInHierarchy());
  finale.StartFinale(1.0f);
  EXPECT_TRUE(bar.content->activeInHierarchy());
  finale.OnHitPowerUpdate.Raise(0.45f);
  EXPECT_FLOAT_EQ(bar.tapProgress->fillAmount, 0.45f);
  finale.StopFinale();
  EXPECT_FALSE(bar.content->activeInHierarchy());
}

}  // namespace
