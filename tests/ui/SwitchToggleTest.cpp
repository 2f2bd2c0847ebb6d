// The sliding switch: the handle ends on the side the toggle says, however
// quickly the toggle is flipped, and the track shows the state's colour.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"
#include "ui/SwitchToggle.h"

namespace {

const glm::vec4 kOffColour{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 kOnColour{0.2f, 0.9f, 0.4f, 1.0f};

class Switch : public ::testing::Test {
 protected:
  void SetUp() override { world.Boot(); }
  // The time scale is shared engine state; the stopped-clock test sets it to 0, and later tests
  // need it back at 1.
  void TearDown() override { eng::GameTime().timeScale = 1.0f; }

  /// A switch whose handle stands on the off side at x = -30.
  void Make(bool on) {
    eng::GameObject* go = eng::GameObject::Create("Switch");
    go->AddComponent<eng::RectTransform>();
    track = go->AddComponent<eng::Image>();
    track->color = kOffColour;
    toggle = go->AddComponent<eng::Toggle>();
    // Sets the starting state without raising a change; the widget is attached later and has to
    // read the state for itself.
    toggle->SetIsOnWithoutNotify(on);
    eng::GameObject* h = eng::GameObject::Create("Handle");
    h->transform().SetParent(&go->transform(), false);
    handle = h->AddComponent<eng::RectTransform>();
    // The on side is the mirror image, x = 30. The y of 4 is there to show that a slide leaves it
    // alone.
    handle->anchoredPosition = {-30.0f, 4.0f};
    h->AddComponent<eng::Image>();
    // Filled in before Attach because the widget can start its slide as soon as it is attached:
    // one test finds isRunning true right after Make, with no frame run.
    auto s = std::make_unique<SwitchToggle>();
    s->uiHandleRectTransform = handle;
    s->backgroundActiveColor = kOnColour;
    // Taken before the move below, which empties the unique_ptr; the object then belongs to the
    // game object.
    widget = s.get();
    go->Attach(std::move(s), true);
  }

  test::TestWorld world;
  eng::Image* track = nullptr;
  eng::Toggle* toggle = nullptr;
  eng::RectTransform* handle = nullptr;
  SwitchToggle* widget = nullptr;
};

TEST_F(Switch, AToggleOnAtCreationSlidesOnceToTheOnSide) {
  Make(true);
  EXPECT_TRUE(widget->isRunning);
  world.Frames(20);
  EXPECT_FALSE(widget->isRunning);
  EXPECT_FLOAT_EQ(handle->anchoredPosition.x, 30.0f);
  EXPECT_FLOAT_EQ(handle->anchoredPosition.y, 4.0f);
  EXPECT_EQ(track->color, kOnColour);
}

TEST_F(Switch, ASlideTakesAFifthOfASecondAndMovesSmoothly) {
  Make(false);
  toggle->SetIsOn(true);
  std::vector<float> xs;
  // Fourteen frames are about 0.23 s, just over the 0.2 s a slide takes (12 frames).
  for (int i = 0; i < 14; ++i) {
    world.Frames(1);
    xs.push_back(handle->anchoredPosition.x);
  }
  // Equal neighbours are allowed, since the handle stands still once it has arrived.
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
  EXPECT_LT(xs[5], 30.0f) << "still under way after 6 frames";
  EXPECT_FLOAT_EQ(xs.back(), 30.0f);
  EXPECT_FALSE(widget->isRunning);
}

// One row of the table. The toggle starts off, so an odd number of flips ends on; endsOn states
// that by hand and the test checks it.
struct Flips {
  std::vector<int> framesBetween;  ///< frames run after each flip
  bool endsOn;
};

// GoogleTest finds this by argument-dependent lookup when it prints a row: {3, 0} becomes "2 flips
// 3 0".
void PrintTo(const Flips& f, std::ostream* os) {
  *os << f.framesBetween.size() << " flips";
  for (int n : f.framesBetween) *os << " " << n;
}

class SwitchFlips : public Switch, public ::testing::WithParamInterface<Flips> {};

TEST_P(SwitchFlips, TheHandleEndsOnTheToggleSideAndTheTrackInItsColour) {
  Make(false);
  for (int frames : GetParam().framesBetween) {
    toggle->SetIsOn(!toggle->isOn);
    // With 0 frames the next flip comes in the same frame, before the slide has moved at all.
    world.Frames(frames);
  }
  ASSERT_EQ(toggle->isOn, GetParam().endsOn);
  // Forty frames, about 0.67 s, outlast a slide begun by the last flip.
  world.Frames(40);
  EXPECT_FALSE(widget->isRunning);
  EXPECT_FLOAT_EQ(handle->anchoredPosition.x, GetParam().endsOn ? 30.0f : -30.0f);
  EXPECT_EQ(track->color, GetParam().endsOn ? kOnColour : kOffColour);
}

// A slide lasts 12 frames, so the row with 11 turns the handle round one frame before it would
// arrive.
INSTANTIATE_TEST_SUITE_P(Table, SwitchFlips,
                         ::testing::Values(Flips{{0}, true},          // one flip
                                           Flips{{3, 0}, false},      // two quick flips
                                           Flips{{0, 0}, false},      // two in one frame
                                           Flips{{2, 2, 0}, true},    // three quick flips
                                           Flips{{20, 0}, false},     // two slow flips
                                           Flips{{11, 1, 0}, true}),  // one as a slide ends
                         test::PrintedName());

TEST_F(Switch, AStoppedGameClockHoldsTheSlide) {
  Make(false);
  toggle->SetIsOn(true);
  world.Frames(3);
  const float x = handle->anchoredPosition.x;
  eng::GameTime().timeScale = 0.0f;
  world.Frames(30);
  // Thirty frames at time scale 0 would be more than two whole slides at normal speed; the handle
  // must not move by any of it.
  EXPECT_FLOAT_EQ(handle->anchoredPosition.x, x);
  eng::GameTime().timeScale = 1.0f;
  world.Frames(20);
  EXPECT_FLOAT_EQ(handle->anchoredPosition.x, 30.0f);
}

}  // namespace
