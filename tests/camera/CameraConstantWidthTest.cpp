// Keeping the design's horizontal view on screens of other shapes.

#include <gtest/gtest.h>

#include "camera/CameraConstantWidth.h"
#include "engine/render/Camera.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks the angle conversion by itself first, then the component that applies it to a live
// camera. The second half starts on the design screen, where the camera's own settings must come
// through unchanged, then changes the screen size and expects the new view one frame later.
// Perspective cameras are judged by field of view and orthographic ones by size, through the same
// cases.
struct FovCase {
  float horizontal, aspect, vertical;
};
void PrintTo(const FovCase& c, std::ostream* os) {
  *os << c.horizontal << " across at aspect " << c.aspect;
}
class VerticalFov : public ::testing::TestWithParam<FovCase> {};

TEST_P(VerticalFov, ShowsTheHorizontalViewAcrossTheAspect) {
  const FovCase c = GetParam();
  EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(c.horizontal, c.aspect), c.vertical, 1e-3f);
}

// The tangent of the half angle is divided by the aspect: 90 across at aspect 2 gives tan 45 / 2 =
// 0.5, and twice atan 0.5 is 53.13. The last two cases are each other's inverse, with the aspect
// turned over.
INSTANTIATE_TEST_SUITE_P(Angles, VerticalFov,
                         ::testing::Values(FovCase{90, 1, 90}, FovCase{60, 1, 60},
                                           FovCase{90, 2, 53.130102f},
                                           // the design's 60 degrees seen across 9:16
                                           FovCase{35.983398f, 0.5625f, 60},
                                           FovCase{60, 1.0f / 0.5625f, 35.983398f}),
                         test::PrintedName());

struct ScreenCase {
  bool orthographic;
  // 0 keeps the horizontal view, 1 keeps the vertical one, and values between mix the two results
  // linearly.
  float widthOrHeight;
  int width, height;
  float expected;  // vertical field of view, or orthographic size
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << (c.orthographic ? "ortho " : "persp ") << c.widthOrHeight << " " << c.width << "x"
      << c.height;
}
class ConstantWidth : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ConstantWidth, FitsTheViewToTheScreenEveryFrame) {
  const ScreenCase c = GetParam();
  test::TestWorld world;
  world.Boot();
  eng::GameObject* go = eng::GameObject::Create("Main Camera");
  auto* cam = go->AddComponent<eng::Camera>();
  cam->fieldOfView = 60;
  cam->orthographicSize = 5;
  cam->orthographic = c.orthographic;
  go->AddComponent<CameraConstantWidth>()->widthOrHeight = c.widthOrHeight;
  world.Frames(1);  // first run on the design screen
  EXPECT_NEAR(c.orthographic ? cam->orthographicSize : cam->fieldOfView, c.orthographic ? 5 : 60,
              1e-3f);

  // Nothing tells the component about the new size; it has to notice within the next frame.
  world.engine().input.SetScreenSize(c.width, c.height);
  world.Frames(1);
  EXPECT_NEAR(c.orthographic ? cam->orthographicSize : cam->fieldOfView, c.expected, 1e-3f);
  // The other setting is left alone.
  EXPECT_EQ(c.orthographic ? cam->fieldOfView : cam->orthographicSize, c.orthographic ? 60 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ConstantWidth,
    ::testing::Values(ScreenCase{false, 0, 1080, 1920, 60},  // the design's shape
                      ScreenCase{false, 0, 768, 1024, 46.826449f},
                      ScreenCase{false, 0, 1080, 2340, 70.263936f},
                      ScreenCase{false, 0, 1280, 720, 20.704969f},
                      ScreenCase{false, 1, 1080, 2340, 60},  // keeps the height
                      ScreenCase{false, 0.5f, 1080, 2340, 65.131968f},
                      ScreenCase{true, 0, 768, 1024, 3.75f},
                      ScreenCase{true, 0, 1080, 2340, 6.09375f}, ScreenCase{true, 1, 1080, 2340, 5},
                      ScreenCase{true, 0.5f, 768, 1024, 4.375f}),
    test::PrintedName());

}  // namespace
