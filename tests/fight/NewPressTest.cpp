// The tap of the finale and the fights: a press that began this frame, once
// per finger, and not on a button.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "fight/NewPress.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

using Type = eng::PointerEvent::Type;

// One step of a pointer script. It is pushed in the loop turn whose index equals frame, and steps
// of the same frame go in list order. The click cases use touch false with finger 0; the touch
// cases number their fingers from 1.
struct Event {
  int frame;
  Type type;
  glm::vec2 at;
  bool touch;
  int finger;
};

struct PressCase {
  const char* what;
  std::vector<Event> events;
  // The length also sets how many frames run, so an event whose frame is not below it would not be
  // pushed at all.
  std::vector<bool> taps;  // NewPress() in frames 0, 1, 2, ...
};
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.what;
}

constexpr glm::vec2 kOpen{300, 300};    // nothing of the interface there
constexpr glm::vec2 kButton{50, 50};    // a button
constexpr glm::vec2 kSurface{300, 50};  // an image that takes presses but is no button

// In the second-finger case finger 1 stays down throughout: frame 0 is its press, frame 2 is the
// press of finger 2, and frame 3 brings only a release, which gives true, false, true, false.
const PressCase kPressCases[] = {
    {"a click counts in the frame it goes down",
     {{0, Type::Down, kOpen, false, 0}, {2, Type::Up, kOpen, false, 0}},
     {true, false, false}},
    {"a click down and up within a frame counts once",
     {{0, Type::Down, kOpen, false, 0}, {0, Type::Up, kOpen, false, 0}},
     {true, false}},
    {"a touch counts once however long it is held",
     {{0, Type::Down, kOpen, true, 1},
      {1, Type::Move, kOpen, true, 1},
      {3, Type::Up, kOpen, true, 1}},
     {true, false, false, false}},
    {"a second finger tapping while the first is held counts",
     {{0, Type::Down, kOpen, true, 1},
      {2, Type::Down, kOpen, true, 2},
      {3, Type::Up, kOpen, true, 2}},
     {true, false, true, false}},
    {"a repeated down of a finger already down is no new press",
     {{0, Type::Down, kOpen, true, 1}, {1, Type::Down, kOpen, true, 1}},
     {true, false}},
    {"a press on a button belongs to the button",
     {{0, Type::Down, kButton, false, 0}, {0, Type::Up, kButton, false, 0}},
     {false, false}},
    {"a press on a surface that is no button counts",
     {{0, Type::Down, kSurface, true, 1}, {1, Type::Up, kSurface, true, 1}},
     {true, false}},
    {"two fingers in one frame, one on a button: a tap",
     {{0, Type::Down, kButton, true, 1}, {0, Type::Down, kOpen, true, 2}},
     {true, false}},
};

class NewPressRule : public ::testing::TestWithParam<PressCase> {};

TEST_P(NewPressRule, CountsFreshPressesOutsideButtons) {
  const PressCase c = GetParam();
  test::TestWorld world;
  world.Boot();
  world.engine().input.SetScreenSize(720, 1280);
  // The points above depend on these two rectangles: kButton is the middle of the first, kSurface
  // the middle of the second, and kOpen lies outside both.
  eng::GameObject* canvas = uitest::MakeCanvas();
  uitest::MakeImage(canvas, "Button", {0, 0}, {100, 100})->gameObject().AddComponent<eng::Button>();
  uitest::MakeImage(canvas, "Surface", {250, 0}, {100, 100});
  world.Frames(1);
  std::vector<bool> seen;
  for (int frame = 0; frame < static_cast<int>(c.taps.size()); ++frame) {
    // Everything of a frame is queued before BeginFrame, so a down and an up in the same frame
    // arrive together and must still give one tap.
    for (const Event& e : c.events)
      if (e.frame == frame) world.engine().input.Push({e.type, e.at, e.touch, e.finger});
    world.engine().input.BeginFrame(frame);
    // Frames without events are asked too; that is what shows a held press not being counted
    // again.
    seen.push_back(NewPress());
  }
  EXPECT_EQ(seen, c.taps);
}

INSTANTIATE_TEST_SUITE_P(Taps, NewPressRule, ::testing::ValuesIn(kPressCases), test::PrintedName());

}  // namespace
