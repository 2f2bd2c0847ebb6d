// The swipe detector: its classification of finished strokes, and presses,
// drags and releases arriving through the input surface of the user interface.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/InputSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using Type = eng::PointerEvent::Type;

// The words used in the log lines. Without a default label the compiler can warn when a direction
// is added but not named here; the return after the switch covers values outside the four.
const char* Name(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::Up:
      return "Up";
    case SwipeDirection::Down:
      return "Down";
    case SwipeDirection::Right:
      return "Right";
    case SwipeDirection::Left:
      return "Left";
  }
  return "?";
}

class SwipeDetector : public ::testing::Test {
 protected:
  // Neither camera nor detector exists after this. Each test adds them itself, because the order
  // in which they appear is part of what is tested.
  void SetUp() override { world.Boot(); }

  /// A main camera at the origin looking along +z.
  eng::Camera* MakeCamera() {
    eng::GameObject* go = eng::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    return go->AddComponent<eng::Camera>();
  }
  /// The event system and a full-screen transparent surface carrying the detector.
  InputSystem* MakeSurface() {
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* surface = eng::GameObject::Create("Input Surface");
    surface->transform().SetParent(&canvas->transform(), false);
    auto* rect = surface->AddComponent<eng::RectTransform>();
    // Anchors from corner to corner with no extra size stretch the surface over its whole parent,
    // so a stroke anywhere on the screen lands on it.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    // The image gives the pointer something to hit. Alpha 0 hides it but does not keep presses
    // away.
    surface->AddComponent<eng::Image>()->color = {1, 1, 1, 0};
    InputSystem* detector = surface->AddComponent<InputSystem>();
    Listen(detector);
    return detector;
  }
  // Touches, releases and swipes share one log so that their order can be compared. Drags are
  // summed instead, because the total matters and not the number of steps.
  void Listen(InputSystem* d) {
    d->OnTouch.Add([this] { log.push_back("touch"); });
    d->OnRelease.Add([this] { log.push_back("release"); });
    d->OnSwipe.Add([this](SwipeDirection s) { log.push_back(std::string("swipe ") + Name(s)); });
    d->OnDragAction.Add([this](glm::vec2 delta) { dragged += delta; });
  }
  /// A stroke: down at `from`, a move half way in the next frame, up at `to` in the one after.
  void Stroke(glm::vec2 from, glm::vec2 to) {
    // Each push runs a frame, so a stroke takes three. From (200, 600) to (520, 650) the move goes
    // to (360, 625), half of the way; the other half has no move of its own and comes with the
    // release.
    Push(Type::Down, from);
    Push(Type::Move, (from + to) * 0.5f);
    Push(Type::Up, to);
  }
  void Push(Type type, glm::vec2 p) {
    world.engine().input.Push({type, p, true, 0});
    world.Frames(1);
  }

  test::TestWorld world;
  // Grows over the whole test; a test that compares several strokes one by one has to clear it
  // between them.
  std::vector<std::string> log;
  glm::vec2 dragged{0.0f};
};

struct ClassifyCase {
  const char* name;
  glm::vec3 start, end;
  // Empty when the stroke must give no swipe.
  std::optional<SwipeDirection> swipe;
};
void PrintTo(const ClassifyCase& c, std::ostream* os) {
  *os << c.name;
}

class SwipeClassification : public SwipeDetector,
                            public ::testing::WithParamInterface<ClassifyCase> {};

// Sets the two points by hand and calls Swipe() directly, without camera or pointer events, so the
// log can hold nothing but the swipe. For "right" the difference is (0.3, 0.1): x is larger and
// positive.
TEST_P(SwipeClassification, TheDominantComponentDecides) {
  const ClassifyCase c = GetParam();
  InputSystem* d = test::Spawn<InputSystem>("Detector");
  Listen(d);
  d->startTouchPosition = c.start;
  d->endTouchPosition = c.end;
  d->Swipe();
  std::vector<std::string> expected;
  if (c.swipe) expected.push_back(std::string("swipe ") + Name(*c.swipe));
  EXPECT_EQ(log, expected);
}

// There is no least length: 0.001 to the right is a swipe. Equal parts in x and y have no dominant
// one and give none, which also covers a stroke that does not move.
INSTANTIATE_TEST_SUITE_P(
    Strokes, SwipeClassification,
    ::testing::Values(
        ClassifyCase{"right", {1, 1, 5}, {1.3f, 1.1f, 5}, SwipeDirection::Right},
        ClassifyCase{"left", {1, 1, 5}, {0.7f, 0.9f, 5}, SwipeDirection::Left},
        ClassifyCase{"up", {1, 1, 5}, {0.9f, 1.3f, 5}, SwipeDirection::Up},
        ClassifyCase{"down", {1, 1, 5}, {1.1f, 0.7f, 5}, SwipeDirection::Down},
        ClassifyCase{"tiny_right", {0, 0, 0}, {0.001f, 0, 0}, SwipeDirection::Right},
        ClassifyCase{"diagonal_up_right", {0, 0, 0}, {0.5f, 0.5f, 0}, std::nullopt},
        ClassifyCase{"diagonal_down_left", {0, 0, 0}, {-0.5f, -0.5f, 0}, std::nullopt},
        ClassifyCase{"diagonal_up_left", {0, 0, 0}, {-0.5f, 0.5f, 0}, std::nullopt},
        ClassifyCase{"no_movement", {2, 3, 4}, {2, 3, 4}, std::nullopt},
        // depth plays no part
        ClassifyCase{"depth_only", {0, 0, 0}, {0, 0, 9}, std::nullopt},
        ClassifyCase{"right_and_deep", {0, 0, 0}, {0.2f, 0.1f, -9}, SwipeDirection::Right}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeDetector, AStrokeOnTheSurfaceIsTouchedDraggedReleasedThenSwiped) {
  eng::Camera* cam = MakeCamera();
  InputSystem* d = MakeSurface();
  world.Frames(1);
  Stroke({200, 600}, {520, 650});
  EXPECT_EQ(log, (std::vector<std::string>{"touch", "release", "swipe Right"}));
  EXPECT_EQ(dragged, glm::vec2(320, 50));  // the drags add up to the stroke
  // The points lie on the near plane under the finger.
  const glm::vec3 start = cam->ScreenToWorldPoint({200, 600, cam->nearClipPlane});
  const glm::vec3 end = cam->ScreenToWorldPoint({520, 650, cam->nearClipPlane});
  EXPECT_NEAR(glm::distance(d->startTouchPosition, start), 0.0f, 1e-6f);
  EXPECT_NEAR(glm::distance(d->endTouchPosition, end), 0.0f, 1e-6f);
  // Holds because the camera stands at the origin and looks along +z, so the depth of a point is
  // its z.
  EXPECT_FLOAT_EQ(d->startTouchPosition.z, cam->nearClipPlane);
}

struct ScreenStroke {
  const char* name;
  glm::vec2 from, to;
  const char* swipe;  // null: none
};
void PrintTo(const ScreenStroke& c, std::ostream* os) {
  *os << c.name;
}

class ScreenStrokes : public SwipeDetector, public ::testing::WithParamInterface<ScreenStroke> {};

TEST_P(ScreenStrokes, ClassifyAsOnScreen) {
  const ScreenStroke c = GetParam();
  MakeCamera();
  MakeSurface();
  world.Frames(1);
  Stroke(c.from, c.to);
  std::vector<std::string> expected{"touch", "release"};
  if (c.swipe) expected.push_back(c.swipe);
  EXPECT_EQ(log, expected);
}

// Screen y grows upwards: "up" goes from 300 to 900. "short_right" moves 6 by 1 pixels and still
// counts, while "tap" ends where it began and gives touch and release but no swipe.
INSTANTIATE_TEST_SUITE_P(
    Fingers, ScreenStrokes,
    ::testing::Values(ScreenStroke{"left", {500, 600}, {200, 640}, "swipe Left"},
                      ScreenStroke{"up", {360, 300}, {380, 900}, "swipe Up"},
                      ScreenStroke{"down", {360, 900}, {340, 300}, "swipe Down"},
                      ScreenStroke{"short_right", {360, 640}, {366, 641}, "swipe Right"},
                      ScreenStroke{"tap", {360, 640}, {360, 640}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Comparing the stored world points alone would go wrong here. Turned by 180 degrees, a stroke to
// the right runs towards -x in the world; turned by 90, it runs along z, which plays no part; and
// a camera moving 2 units to the right can outweigh the finger's short way to the left on the near
// plane.
TEST_F(SwipeDetector, StrokesGoTheWayThePlayerSawThemWhateverTheCameraDoes) {
  const struct {
    const char* what;
    float yaw;     // the camera's turn about up, degrees
    float driftX;  // world units the camera moves during the stroke
    glm::vec2 from, to;
    const char* swipe;
  } cases[] = {
      {"turned round, a stroke to the right", 180.0f, 0.0f, {200, 600}, {520, 620}, "swipe Right"},
      {"turned round, a stroke to the left", 180.0f, 0.0f, {520, 600}, {200, 620}, "swipe Left"},
      {"turned a quarter, a stroke to the left",
       -90.0f,
       0.0f,
       {520, 600},
       {200, 620},
       "swipe Left"},
      {"following a leap to the right, a stroke to the left",
       0.0f,
       2.0f,
       {520, 600},
       {200, 620},
       "swipe Left"},
  };
  eng::Camera* cam = MakeCamera();
  MakeSurface();
  world.Frames(1);
  for (const auto& c : cases) {
    // One detector serves all the cases, so the log has to be emptied and each stroke finished
    // with its release before the next begins.
    log.clear();
    cam->transform().SetPosition({0, 0, 0});
    cam->transform().SetEulerAngles({0, c.yaw, 0});
    Push(Type::Down, c.from);
    // The camera moves after the press and before the release, so the two ends of the stroke are
    // seen from different places.
    cam->transform().SetPosition({c.driftX, 0, 0});
    Push(Type::Move, (c.from + c.to) * 0.5f);
    Push(Type::Up, c.to);
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "release", c.swipe})) << c.what;
  }
}

TEST_F(SwipeDetector, WithoutACameraThePointerIsIgnoredUntilOneAppears) {
  InputSystem* d = MakeSurface();
  // A value no stroke here would produce: if the points still hold it afterwards, the detector did
  // not touch them.
  d->startTouchPosition = d->endTouchPosition = {7, 7, 7};
  world.Frames(1);
  Stroke({200, 600}, {520, 650});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dragged, glm::vec2(0.0f));
  EXPECT_EQ(d->startTouchPosition, glm::vec3(7, 7, 7));
  EXPECT_EQ(d->endTouchPosition, glm::vec3(7, 7, 7));
  EXPECT_FALSE(d->IsCameraIncluded());

  eng::Camera* cam = MakeCamera();
  // Asking for the camera looks for one again when none is held, so a camera that appears late is
  // found and the next stroke works in full.
  EXPECT_EQ(d->MainCamera(), cam);
  Stroke({520, 650}, {200, 600});
  EXPECT_EQ(log, (std::vector<std::string>{"touch", "release", "swipe Left"}));
}

TEST_F(SwipeDetector, TakesTheMainCameraWhenCreatedAndAgainWhenItIsGone) {
  eng::Camera* first = MakeCamera();
  InputSystem* d = test::Spawn<InputSystem>("Detector");
  // Reads the field itself, which shows that the camera was taken at creation and not on the first
  // request.
  EXPECT_EQ(d->mainCamera.get(), first);
  eng::Destroy(&first->gameObject());
  // The frame lets the destruction finish, so the detector no longer has a living camera when the
  // second one is made.
  world.Frames(1);
  eng::Camera* second = MakeCamera();
  EXPECT_EQ(d->MainCamera(), second);
}

TEST_F(SwipeDetector, TheFirstDetectorIsTheInstance) {
  InputSystem* first = test::Spawn<InputSystem>("First");
  test::Spawn<InputSystem>("Second");
  // Creating a second detector does not take the place of the first.
  EXPECT_EQ(InputSystem::InstanceOrNull(), first);
}

// A file may give a direction by name or by number, with 0 for Up and 3 for Left. An unknown name
// is an error and does not fall back to some direction.
TEST(SwipeDirectionNames, FilesNameTheDirections) {
  eng::LoadContext ctx("test.json");
  const std::pair<nlohmann::json, SwipeDirection> cases[] = {
      {"Up", SwipeDirection::Up},       {"Down", SwipeDirection::Down},
      {"Right", SwipeDirection::Right}, {"Left", SwipeDirection::Left},
      {3, SwipeDirection::Left},        {0, SwipeDirection::Up}};
  for (const auto& [text, expected] : cases) {
    SwipeDirection d = SwipeDirection::Down;
    eng::Codec<SwipeDirection>::Read(text, d, ctx, "/dir");
    EXPECT_EQ(d, expected) << text;
  }
  SwipeDirection d = SwipeDirection::Up;
  EXPECT_THROW(eng::Codec<SwipeDirection>::Read("Sideways", d, ctx, "/dir"), eng::AssetError);
}

}  // namespace
