/*
 * Checks two ways pointer input enters the engine. The first half pushes mouse and finger events
 * into one eng::Input, frame by frame, and looks at the single pointer it reports. The second half
 * feeds text to eng::ParseInputScript and compares either the events read or the exact error
 * message, which names the file and the line.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/Input.h"

namespace {

using T = eng::PointerEvent::Type;

// Finger events carry an id, which tells several touches apart; mouse events use 0 and are marked
// as not being touches.
eng::PointerEvent Finger(T type, std::int64_t id, glm::vec2 p) {
  return {type, p, true, id};
}
eng::PointerEvent Mouse(T type, glm::vec2 p) {
  return {type, p, false, 0};
}

// Each row builds on the state the rows before it left, so rows cannot be reordered or taken out
// alone. In the second row finger 3 lands while the mouse is held: the press goes on, so held
// stays true and no new down is reported. Finger 5 does report a down, because it lands after the
// last other finger has lifted.
TEST(InputTest, FirstFingerIsPrimaryAndFingersWinOverTheMouse) {
  struct Step {
    std::vector<eng::PointerEvent> events;
    bool down, held, up;
    int touches;
    glm::vec2 position;
  } steps[] = {
      {{Mouse(T::Down, {5, 5})}, true, true, false, 0, {5, 5}},
      {{Finger(T::Down, 3, {10, 10})}, false, true, false, 1, {10, 10}},  // the finger takes the
                                                                          // press over
      {{Mouse(T::Move, {99, 99}), Mouse(T::Up, {99, 99})},
       false,
       true,
       false,
       1,
       {10, 10}},  // mouse ignored
      {{Finger(T::Down, 4, {50, 50}), Finger(T::Move, 4, {60, 60})},
       false,
       true,
       false,
       2,
       {10, 10}},
      {{Finger(T::Move, 3, {20, 30})}, false, true, false, 2, {20, 30}},
      {{Finger(T::Up, 3, {21, 31})}, false, false, true, 1, {21, 31}},
      {{Finger(T::Move, 4, {70, 70})}, false, false, false, 1, {21, 31}},  // the other finger does
                                                                           // not take over
      {{Finger(T::Up, 4, {70, 70}), Finger(T::Down, 5, {1, 2})}, true, true, false, 1, {1, 2}},
      {{Finger(T::Up, 5, {1, 2}), Mouse(T::Move, {8, 9})}, false, false, true, 0, {8, 9}},
  };
  eng::Input in;
  std::int64_t frame = 0;
  for (const Step& s : steps) {
    // Events are queued first and read by BeginFrame, so a row with several events shows their
    // combined result in one frame.
    for (auto& e : s.events) in.Push(e);
    in.BeginFrame(++frame);
    EXPECT_EQ(in.GetMouseButtonDown(), s.down) << "frame " << frame;
    EXPECT_EQ(in.GetMouseButton(), s.held) << "frame " << frame;
    EXPECT_EQ(in.GetMouseButtonUp(), s.up) << "frame " << frame;
    EXPECT_EQ(in.touchCount(), s.touches) << "frame " << frame;
    EXPECT_EQ(in.touchPosition(), s.position) << "frame " << frame;
  }
}

}  // namespace

namespace {

// Writes events as one line of text, such as "5 down 1 2;", so that a case can state its expected
// result as a plain string and a failure prints readably.
std::string Events(const std::vector<eng::ScriptedPointer>& script) {
  std::string out;
  for (const eng::ScriptedPointer& p : script) {
    const char* kind = p.type == T::Down ? "down" : p.type == T::Move ? "move" : "up";
    std::ostringstream one;
    one << p.frame << ' ' << kind << ' ' << p.design.x << ' ' << p.design.y << ';';
    out += one.str();
  }
  return out;
}

// A case fills either events or error; the empty error string marks a script that must be
// accepted.
struct ScriptCase {
  const char* name;
  const char* text;
  const char* events;  ///< what a good script reads as
  const char* error;   ///< what a bad one is refused with, "" for a good one
};
// Found by GoogleTest when it prints a parameter, so a failure shows the case's name.
void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.name;
}

class InputScriptLines : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(InputScriptLines, GoodLinesReadInOrderBadOnesAreRefusedWithTheirLine) {
  const ScriptCase& c = GetParam();
  if (!*c.error) {
    EXPECT_EQ(Events(eng::ParseInputScript(c.text, "finger.txt")), c.events);
    return;
  }
  try {
    eng::ParseInputScript(c.text, "finger.txt");
    // Reached only if nothing was thrown; without it a bad script that is accepted would pass
    // unnoticed.
    ADD_FAILURE() << "accepted: " << c.text;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptLines,
    ::testing::Values(
        ScriptCase{"SameFrameInOrder", "5 down 1 2\n5 move 3 4\n5 up 3 4\n6 down 7 8\n",
                   "5 down 1 2;5 move 3 4;5 up 3 4;6 down 7 8;", ""},
        ScriptCase{"CommentsBlanksAndSpaces",
                   "# a tap\n\n  0 down 360.5 640   # middle\n\t9\tup 0 1280\n   \n",
                   "0 down 360.5 640;9 up 0 1280;", ""},
        ScriptCase{"BackwardsFrame", "5 down 1 2\n6 move 3 4\n\n4 up 3 4\n", "",
                   "finger.txt:4: frame 4 comes after frame 6: frames must not go backwards"},
        ScriptCase{"NegativeFrame", "# starts too early\n-1 down 1 2\n", "",
                   "finger.txt:2: frame -1 is before the first frame"},
        ScriptCase{"TrailingWord", "1 down 1 2\n2 up 3 4 5\n", "",
                   "finger.txt:2: unexpected \"5\" after the event"},
        ScriptCase{"WordStuckToANumber", "1 down 1 2\n2 up 3 4px\n", "",
                   "finger.txt:2: expected FRAME down|move|up X Y"},
        ScriptCase{"FrameNotAWholeNumber", "1.5 down 1 2\n", "",
                   "finger.txt:1: expected FRAME down|move|up X Y"},
        ScriptCase{"MissingPoint", "1 down 1\n", "",
                   "finger.txt:1: expected FRAME down|move|up X Y"},
        ScriptCase{"NoFrame", "down 1 2\n", "", "finger.txt:1: expected FRAME down|move|up X Y"},
        ScriptCase{"PointNotFinite", "1 down inf 2\n", "",
                   "finger.txt:1: expected FRAME down|move|up X Y"},
        ScriptCase{"BadVerb", "1 down 1 2\n2 tap 3 4\n", "",
                   "finger.txt:2: unknown event \"tap\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
