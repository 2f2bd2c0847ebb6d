// The hint kinds' animations on game time, and the figure-eight path.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/BernoulliLemniscate.h"
#include "ui/Tutorial_DragToMove.h"
#include "ui/Tutorial_HoldToMove.h"
#include "ui/Tutorial_Swipe.h"
#include "ui/Tutorial_TapTapTap.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"

namespace {

// The unit figure's farthest reach along x, found at t = 0: √2 · cos 0 / (sin² 0 + 1) = √2.
constexpr float kSqrt2 = 1.41421356f;

// ---------------------------------------------------------------------------
// The figure eight.

TEST(BernoulliLemniscate, UnitFigureAboutTheOrigin) {
  const auto points = BernoulliLemniscate::GeneratePoint({0.0f, 0.0f}, 1.0f);
  // The parameter runs from 0 to 6.2 in steps of 0.1, which gives 63 points; point i stands at t =
  // i / 10.
  ASSERT_EQ(points.size(), 63u);
  EXPECT_FLOAT_EQ(points[0].x, kSqrt2);
  EXPECT_FLOAT_EQ(points[0].y, 0.0f);
  // t = 1.6 is just past a quarter turn: the path crosses the centre there.
  EXPECT_LT(glm::length(points[16]), 0.03f);
  EXPECT_NEAR(points[16].x, kSqrt2 * std::cos(1.6f) / (std::sin(1.6f) * std::sin(1.6f) + 1.0f),
              1e-4f);
  // The last point (t = 6.2) is short of closing the figure at (√2, 0).
  EXPECT_NEAR(points[62].x, kSqrt2 * std::cos(6.2f) / (std::sin(6.2f) * std::sin(6.2f) + 1.0f),
              1e-4f);
  // At t = 6.2 the sine is still slightly negative, so y is about -0.12 and the path has not yet
  // come back to the axis.
  EXPECT_LT(points[62].y, -0.05f);
  // Both loops: the right one first (y > 0 while 0 < t < π/2), then the left one.
  EXPECT_GT(points[5].y, 0.0f);
  // Point 31 is t = 3.1, just short of π, so it lies near the left tip at -√2.
  EXPECT_LT(points[31].x, -1.3f);
}

TEST(BernoulliLemniscate, EveryPointLiesOnTheFigureOfItsCentreAndFoci) {
  struct Case {
    glm::vec2 center;
    float a;
  } cases[] = {{{0, 0}, 1}, {{3, -2}, 2}, {{360, 640}, 120}, {{-5, 7}, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "centre " << c.center.x << "," << c.center.y << " a " << c.a);
    const auto points = BernoulliLemniscate::GeneratePoint(c.center, c.a);
    ASSERT_EQ(points.size(), 63u);
    const auto unit = BernoulliLemniscate::GeneratePoint({0, 0}, 1);
    // Float rounding grows with the size of the coordinates. For the centre (360, 640) and a = 120
    // the tolerance is 1e-4 · (1 + 734.3 + 120), about 0.086.
    const float tol = 1e-4f * (1.0f + glm::length(c.center) + c.a);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const glm::vec2 p = points[i] - c.center;
      // (x² + y²)² = 2a²(x² − y²): the lemniscate with foci at (±a, 0).
      const float lhs = glm::dot(p, p) * glm::dot(p, p);
      const float rhs = 2.0f * c.a * c.a * (p.x * p.x - p.y * p.y);
      // Both sides are of the fourth degree in length, so the tolerance is scaled by a to the
      // fourth power.
      EXPECT_NEAR(lhs, rhs, tol * c.a * c.a * c.a * c.a) << "point " << i;
      // Moving the centre and changing a must only shift and scale the unit figure, with the
      // points kept in the same order.
      EXPECT_NEAR(p.x, unit[i].x * c.a, tol) << "point " << i;
      EXPECT_NEAR(p.y, unit[i].y * c.a, tol) << "point " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Hints built in code the way the scene builds them: the hint on its own
// object, its parts as children.

class HintTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Boot(); }

  template <class T>
  T* MakeHint() {
    eng::GameObject* go = eng::GameObject::Create("Hint");
    go->SetActive(false);  // as the scene keeps a hint until it plays
    return go->AddComponent<T>();
  }
  // Adds a child with a RectTransform under the hint's object and places it; for a hand, this
  // position is the rest place its animation is measured from.
  static eng::RectTransform* Part(eng::Component* hint, const std::string& name, glm::vec2 at) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetParent(&hint->transform(), false);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchoredPosition = at;
    return rt;
  }
  void Frames(int n) { world.Frames(n); }
  // Game time in seconds, the clock by which the typing test times its characters.
  static double Now() { return eng::GameTime().time; }

  test::TestWorld world;
};

// Samples of one value over a number of frames after a start.
struct Samples {
  // v[0] is read before any frame runs, so it holds what Play itself set.
  std::vector<float> v;  // v[k]: after k frames
  // Turns seconds into a sample index at 60 frames a second: 0.15 s is v[9]. Rounding keeps a
  // product just below a whole number from falling to the frame before, and a time past the
  // recording throws.
  float at(double seconds) const {
    return v.at(static_cast<std::size_t>(std::lround(seconds * 60)));
  }
};

// Returns frames + 1 samples and moves the world on by that many frames, so two recordings in a
// row cover different stretches of time.
template <class F>
Samples Record(test::TestWorld& world, int frames, F read) {
  Samples s;
  s.v.push_back(read());
  for (int i = 0; i < frames; ++i) {
    world.Frames(1);
    s.v.push_back(read());
  }
  return s;
}

// Frames at which a press begins: the scale leaves its rest value going down.
std::vector<int> PressStarts(const Samples& s, float rest) {
  // A press counts where a sample at rest is followed by one more than 1e-4 below it, and the
  // frame at rest is reported: values 1, 0.99 at frames 0 and 1 give 0. A press already under way
  // at the first sample is not counted.
  std::vector<int> out;
  for (std::size_t k = 1; k < s.v.size(); ++k)
    if (s.v[k] < rest - 1e-4f && s.v[k - 1] >= rest - 1e-4f) out.push_back(static_cast<int>(k) - 1);
  return out;
}

void ExpectNearFrames(const std::vector<int>& actual, const std::vector<int>& expected) {
  // Stops this helper before the loop can index past the shorter list. A fatal failure leaves only
  // the helper, so the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1) << "press " << i;
}

TEST_F(HintTest, TapTapTapPressesEverySecondAndRests) {
  auto* hint = MakeHint<Tutorial_TapTapTap>();
  hint->hand = Part(hint, "Hand", {0, 0});
  hint->moveTime = 0.3f;
  hint->interval = 0.4f;
  eng::Transform& hand = hint->hand->transform();

  hint->Play();
  EXPECT_TRUE(hint->gameObject().activeSelf());
  // 200 frames are 3.3 s, enough to see the fourth press begin at frame 180.
  Samples s = Record(world, 200, [&] { return hand.localScale().x; });
  // A cycle of 2 × 0.3 + 0.4 = 1.0 s, the first at once.
  ExpectNearFrames(PressStarts(s, 1.0f), {0, 60, 120, 180});
  for (double cycle : {0.0, 1.0, 2.0}) {
    SCOPED_TRACE(cycle);
    EXPECT_NEAR(s.at(cycle + 0.3), 0.9f, 0.002f);   // pressed
    EXPECT_NEAR(s.at(cycle + 0.15), 0.95f, 0.01f);  // half way, on the ease-in-out curve
    EXPECT_NEAR(s.at(cycle + 0.6), 1.0f, 0.002f);   // back
    // Frames 40 to 57 lie between the return at frame 36 and the next press at 60, where the scale
    // must be exactly 1.
    for (int k = 40; k < 58; ++k) EXPECT_EQ(s.v[static_cast<std::size_t>(cycle * 60) + k], 1.0f);
  }
  // The easing must not carry the scale below its pressed value.
  for (float v : s.v) EXPECT_GE(v, 0.9f - 1e-5f);
  EXPECT_EQ(hand.localScale(), glm::vec3(hand.localScale().x));  // all three axes
}

TEST_F(HintTest, TapTapTapPlayedAgainRunsOneAnimationFromTheRestScale) {
  struct Case {
    const char* what;
    bool stopFirst;
  } cases[] = {{"played again while it shows", false}, {"stopped mid-press, then played", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* hint = MakeHint<Tutorial_TapTapTap>();
    hint->hand = Part(hint, "Hand", {0, 0});
    hint->moveTime = 0.3f;
    hint->interval = 0.4f;
    eng::Transform& hand = hint->hand->transform();
    hint->Play();
    Frames(10);
    // Ten frames are 0.17 s into a 0.3 s press, so the hand is caught between its two scales.
    const float midPress = hand.localScale().x;
    ASSERT_LT(midPress, 0.99f);
    if (c.stopFirst) {
      hint->Stop();
      EXPECT_FALSE(hint->gameObject().activeSelf());
      Frames(30);
      EXPECT_EQ(hand.localScale().x, midPress);  // the animation ended with the stop
    }
    hint->Play();
    // Checked before a frame runs: Play itself restores the scale. Starting from the half-pressed
    // value would shift the whole animation.
    EXPECT_EQ(hand.localScale().x, 1.0f);
    // A loop left from the first play began at least 10 frames earlier and would show as an extra
    // or misplaced press.
    Samples s = Record(world, 130, [&] { return hand.localScale().x; });
    // One press a second from the new play: no leftover of the first one.
    ExpectNearFrames(PressStarts(s, 1.0f), {0, 60, 120});
    EXPECT_NEAR(s.at(0.3), 0.9f, 0.002f);
    hint->Stop();
  }
}

TEST_F(HintTest, TapToPlayFlashesTheCircleNearTheBottomOfEachPress) {
  auto* hint = MakeHint<Tutorial_TapToPlay>();
  hint->hand = Part(hint, "Hand", {0, 0});
  eng::RectTransform* circleRect = Part(hint, "Circle", {0, 0});
  auto* circle = circleRect->gameObject().AddComponent<eng::Image>();
  // Red and partly opaque on purpose, so the check after Play shows that both colour and alpha are
  // overwritten.
  circle->color = {1.0f, 0.0f, 0.0f, 0.7f};
  hint->circle = circle;
  hint->moveTime = 0.4f;
  hint->interval = 0.2f;  // a cycle of 1.0 s

  hint->Play();
  EXPECT_EQ(circle->color, glm::vec4(1, 1, 1, 0));  // white, hidden
  Samples alpha = Record(world, 130, [&] { return circle->color.w; });
  for (double cycle : {0.0, 1.0}) {
    SCOPED_TRACE(cycle);
    EXPECT_EQ(alpha.at(cycle + 0.1), 0.0f);
    // 0.65 × 0.4 s is 0.26 s, so the sample at 0.25 s falls just before the flash begins.
    EXPECT_EQ(alpha.at(cycle + 0.25), 0.0f);         // before 0.65 × moveTime
    // The wide tolerance leaves room for a peak that falls between two frames of a short flash.
    EXPECT_NEAR(alpha.at(cycle + 0.4), 1.0f, 0.1f);  // at the bottom of the press
    // 1.35 × 0.4 s is 0.54 s, so by 0.6 s the circle has to be fully hidden again.
    EXPECT_EQ(alpha.at(cycle + 0.6), 0.0f);          // gone again after 1.35 × moveTime
    EXPECT_EQ(alpha.at(cycle + 0.9), 0.0f);
  }
  EXPECT_EQ(circle->color.x, 1.0f);
  EXPECT_EQ(circle->color.y, 1.0f);
}

TEST_F(HintTest, TapToPlayPressesTheHandLikeTheTappingHint) {
  auto* hint = MakeHint<Tutorial_TapToPlay>();
  hint->hand = Part(hint, "Hand", {0, 0});
  hint->circle = Part(hint, "Circle", {0, 0})->gameObject().AddComponent<eng::Image>();
  hint->moveTime = 0.4f;
  hint->interval = 0.2f;
  eng::Transform& hand = hint->hand->transform();
  hint->Play();
  // The hand goes down in 0.4 s, up in 0.4 s and rests 0.2 s, which puts the presses 60 frames
  // apart.
  Samples s = Record(world, 130, [&] { return hand.localScale().x; });
  ExpectNearFrames(PressStarts(s, 1.0f), {0, 60, 120});
  EXPECT_NEAR(s.at(0.4), 0.9f, 0.002f);
  EXPECT_NEAR(s.at(0.8), 1.0f, 0.002f);
}

// The index of the figure's point the hand stands exactly on, or -1.
int PointUnderHand(const std::vector<glm::vec2>& points, glm::vec2 hand) {
  // Between two points no distance is within 1e-3 and the result is -1, so callers can tell an
  // arrival from the way there.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (glm::distance(points[i], hand) < 1e-3f) return static_cast<int>(i);
  return -1;
}

TEST_F(HintTest, DragToMoveTracesTheFigureAboutTheHandPointByPointAndStartsOver) {
  auto* hint = MakeHint<Tutorial_DragToMove>();
  hint->leftInfinityCenter = Part(hint, "Left", {-90, 5});
  hint->rightInfinityCenter = Part(hint, "Right", {110, 5});  // 200 apart: a = 100
  // The figure is centred on the hand's own place, not on the middle of the two markers: that
  // middle is (10, 5), while the expected points lie about (10, 20). The markers give only the
  // size, half their distance.
  hint->hand = Part(hint, "Hand", {10, 20});
  // 2.835 s over 63 segments is 0.045 s, or 2.7 frames each. The hand must still be seen exactly
  // on every point, even though segments end between frames.
  hint->moveTime = 2.835f;  // 0.045 s a segment: not a whole number of frames
  const auto points = BernoulliLemniscate::GeneratePoint({10, 20}, 100);

  hint->Play();
  std::vector<int> visited;
  float minX = 1e9f, maxX = -1e9f;
  // 600 frames are 10 s; two rounds take 5.67 s, so there is time to spare.
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    const glm::vec2 p = hint->hand->anchoredPosition;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    const int i = PointUnderHand(points, p);
    // A hand that stays on a point for several frames is noted once; frames between points are
    // skipped.
    if (i >= 0 && (visited.empty() || visited.back() != i)) visited.push_back(i);
  }
  // Every point in order, twice round.
  std::vector<int> twice;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 63; ++i) twice.push_back(i);
  // Must hold before the first 126 entries are copied below, or the range would run past the end.
  ASSERT_GE(visited.size(), twice.size()) << testing::PrintToString(visited);
  EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 126), twice);
  // The right tip is point 0 itself, so it is reached almost exactly, at about 151.42.
  EXPECT_NEAR(maxX, 10 + 100 * kSqrt2, 0.01f);
  // No point lies on the left tip: point 31 comes to about -131.06 against -131.42, hence the
  // wider tolerance.
  EXPECT_NEAR(minX, 10 - 100 * kSqrt2, 1.0f);
}

TEST_F(HintTest, DragToMoveStopsTheHandAndPlaysAgainAboutItsFirstPlace) {
  auto* hint = MakeHint<Tutorial_DragToMove>();
  hint->leftInfinityCenter = Part(hint, "Left", {-100, 0});
  hint->rightInfinityCenter = Part(hint, "Right", {100, 0});
  hint->hand = Part(hint, "Hand", {0, 40});
  // 3.15 s over 63 segments is 0.05 s, three whole frames each.
  hint->moveTime = 3.15f;

  hint->Play();
  Frames(40);
  hint->Stop();
  EXPECT_FALSE(hint->gameObject().activeSelf());
  const glm::vec2 left = hint->hand->anchoredPosition;
  // Makes sure the hand really left its place, or the checks on stopping and returning would prove
  // nothing.
  ASSERT_GT(glm::distance(left, glm::vec2(0, 40)), 10.0f);
  Frames(30);
  EXPECT_EQ(hint->hand->anchoredPosition, left);  // neither the routine nor a tween moves it

  hint->Play();
  // Play goes back to the first place, not to where the hand was stopped; otherwise the figure
  // would wander with each interrupted play.
  EXPECT_EQ(hint->hand->anchoredPosition, glm::vec2(0, 40));
  const auto points = BernoulliLemniscate::GeneratePoint({0, 40}, 100);
  bool reachedFirst = false;
  for (int frame = 0; frame < 10 && !reachedFirst; ++frame) {
    Frames(1);
    // Index 0 is the right tip, (141.42, 40), so the new play begins the path anew and does not
    // pick up at the point it had reached.
    reachedFirst = PointUnderHand(points, hint->hand->anchoredPosition) == 0;
  }
  EXPECT_TRUE(reachedFirst);
}

TEST_F(HintTest, HoldToMovePressesSlidesLetsGoAndRests) {
  auto* hint = MakeHint<Tutorial_HoldToMove>();
  hint->hand = Part(hint, "Hand", {20, 0});
  hint->moveTime = 0.3f;
  hint->pressTime = 0.2f;
  hint->interval = 0.4f;  // a cycle of 2 × 0.3 + 2 × 0.2 + 0.4 = 1.4 s
  eng::Transform& hand = hint->hand->transform();

  hint->Play();
  Samples scale = Record(world, 200, [&] { return hand.localScale().x; });
  hint->Stop();
  // Stop leaves the hand wherever the slide was, so the test puts it back itself before the second
  // recording, which reads x where the first read the scale.
  hint->hand->anchoredPosition = {20, 0};
  hint->Play();
  Samples x = Record(world, 200, [&] { return hint->hand->anchoredPosition.x; });

  // A cycle of 1.4 s is 84 frames.
  ExpectNearFrames(PressStarts(scale, 1.0f), {0, 84, 168});
  for (double cycle : {0.0, 1.4}) {
    SCOPED_TRACE(cycle);
    // The order within a cycle: press until 0.2 s, slide out until 0.5, slide back until 0.8, let
    // go until 1.0, then rest until 1.4. The samples below are taken at or between these times.
    EXPECT_NEAR(scale.at(cycle + 0.2), 0.8f, 0.003f);  // pressed
    EXPECT_NEAR(x.at(cycle + 0.2), 20.0f, 0.5f);
    EXPECT_NEAR(x.at(cycle + 0.5), 20.0f + Tutorial_HoldToMove::kSlide, 0.5f);  // held and slid
    EXPECT_NEAR(scale.at(cycle + 0.5), 0.8f, 1e-5f);
    // Taken during the slide back: the hand has to stay pressed until it has returned.
    EXPECT_NEAR(scale.at(cycle + 0.75), 0.8f, 1e-5f);  // still held
    EXPECT_NEAR(x.at(cycle + 0.8), 20.0f, 1.0f);       // slid back
    EXPECT_NEAR(scale.at(cycle + 1.0), 1.0f, 0.003f);  // let go
    EXPECT_NEAR(scale.at(cycle + 1.2), 1.0f, 1e-5f);   // resting
    EXPECT_NEAR(x.at(cycle + 1.2), 20.0f, 1e-3f);
  }
}

TEST_F(HintTest, SwipeSweepsRightThenLeftAndFadesAtTheEnd) {
  auto* hint = MakeHint<Tutorial_Swipe>();
  eng::RectTransform* rect = Part(hint, "Hand", {0, -50});
  auto* image = rect->gameObject().AddComponent<eng::Image>();
  hint->hand = image;
  hint->moveTime = 0.5f;  // a sweep every 1.0 s

  hint->Play();
  Samples x = Record(world, 130, [&] { return rect->anchoredPosition.x; });
  // Played again for the alpha, as a recording follows one value; this also restarts the sweeps
  // from the first one.
  hint->Play();
  Samples alpha = Record(world, 130, [&] { return image->color.w; });
  const float r = Tutorial_Swipe::kReach;
  // The start on the left is set by Play, before any frame has run.
  EXPECT_EQ(x.at(0), -r);
  EXPECT_NEAR(x.at(0.25), 0.0f, 1.0f);
  EXPECT_NEAR(x.at(0.55), r, 1e-3f);
  // At 1.0 s the second sweep is only starting, so the hand still stands where the first one
  // ended.
  EXPECT_NEAR(x.at(1.0), r, 1e-3f);  // the second sweep goes the other way
  EXPECT_NEAR(x.at(1.25), 0.0f, 1.0f);
  EXPECT_NEAR(x.at(1.55), -r, 1e-3f);
  EXPECT_EQ(rect->anchoredPosition.y, -50.0f);
  EXPECT_EQ(alpha.at(0), 1.0f);
  EXPECT_EQ(alpha.at(0.3), 1.0f);
  // The hand is fully opaque at 0.3 s and nearly gone at 0.55 s, so the fade belongs to the end of
  // the 0.5 s sweep.
  EXPECT_NEAR(alpha.at(0.55), 0.0f, 0.1f);
  EXPECT_EQ(alpha.at(0.9), 0.0f);
  // The alpha has to come back for the next sweep, or the hand would be visible only once.
  EXPECT_NEAR(alpha.at(1.05), 1.0f, 1e-5f);
}

TEST_F(HintTest, TypeTextTypesOneCharacterPerInterval) {
  using TT = Tutorial_TypeText::TimeType;
  // One text with its timing. FullTime spreads the time over the whole text (2.0 s / 10 characters
  // = 0.2 s), while TimeForEachChar gives it to each character. The last text is five bytes but
  // three characters, so 0.9 s gives 0.3 s each only if whole characters are counted.
  struct Case {
    TT type;
    float time;
    std::string text;
    std::vector<std::string> chars;
    double perChar;
  } cases[] = {
      {TT::FullTime, 2.0f, "ABCDEFGHIJ", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, 0.2},
      {TT::TimeForEachChar, 0.1f, "GO!", {"G", "O", "!"}, 0.1},
      {TT::FullTime, 0.9f, "\xC3\x89T\xC3\x89", {"\xC3\x89", "T", "\xC3\x89"}, 0.3},  // ÉTÉ
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* hint = MakeHint<Tutorial_TypeText>();
    auto* text = Part(hint, "Text", {0, 0})->gameObject().AddComponent<eng::Text>();
    text->text = c.text;
    hint->text = text;
    hint->time = c.time;
    hint->timeType = c.type;

    hint->Play();
    EXPECT_EQ(text->text, "");
    const double start = Now();
    std::string expected;
    std::vector<double> at;
    // The cap of 200 frames, 3.3 s, ends the loop if the text stays incomplete; the longest case
    // needs 2.0 s.
    for (int frame = 0; frame < 200 && text->text != c.text; ++frame) {
      Frames(1);
      if (text->text != expected) {
        // Guards the index on the next line if more changes appear than there are characters.
        ASSERT_LT(at.size(), c.chars.size());
        expected += c.chars[at.size()];
        ASSERT_EQ(text->text, expected);  // one whole character at a time
        at.push_back(Now() - start);
      }
    }
    ASSERT_EQ(at.size(), c.chars.size());
    // The first character comes after one full interval, not at once, so character i is due at (i
    // + 1) intervals, give or take a frame and a half.
    for (std::size_t i = 0; i < at.size(); ++i)
      EXPECT_NEAR(at[i], c.perChar * static_cast<double>(i + 1), 1.5 / 60) << "character " << i;
    hint->Stop();
  }
}

TEST_F(HintTest, TypeTextStoppedMidwayKeepsItsWholeTextForTheNextPlay) {
  auto* hint = MakeHint<Tutorial_TypeText>();
  auto* text = Part(hint, "Text", {0, 0})->gameObject().AddComponent<eng::Text>();
  text->text = "HOLD";
  hint->text = text;
  hint->time = 0.1f;
  hint->timeType = Tutorial_TypeText::TimeType::TimeForEachChar;

  hint->Play();
  // 14 frames are 0.23 s, which is two intervals of 0.1 s and part of a third.
  Frames(14);
  ASSERT_EQ(text->text, "HO");
  hint->Stop();
  // Stop puts the whole text back. Left at "HO", the text component would hand the next play a
  // shortened text.
  EXPECT_EQ(text->text, "HOLD");
  Frames(30);
  EXPECT_EQ(text->text, "HOLD");

  hint->Play();  // played again before it has finished
  Frames(8);
  EXPECT_EQ(text->text, "H");
  // Played while only "H" is on show: the hint must type the whole text again, not take the
  // visible part for it.
  hint->Play();
  EXPECT_EQ(text->text, "");
  // Half a second is more than the 0.4 s the four characters need.
  Frames(30);
  EXPECT_EQ(text->text, "HOLD");
}

}  // namespace
