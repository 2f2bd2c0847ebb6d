/*
 * Checks the camera's mapping between world points, screen pixels and rays, in perspective and
 * orthographic mode. One test sends points both ways through many poses, others compare against
 * positions worked out by hand and against the projection and view matrices. The last covers which
 * camera Camera::main picks. Screen points have y upwards from the bottom edge and carry the
 * distance along the view axis in z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace {

// One camera setup for the round trip. The Euler angles are in degrees, and the name labels
// failures and becomes part of the test's name.
struct Pose {
  const char* name;
  bool orthographic;
  glm::vec3 position;
  glm::vec3 euler;
  glm::ivec2 screen;
};

class CameraRoundTrip : public ::testing::TestWithParam<Pose> {};

TEST_P(CameraRoundTrip, ScreenAndWorldPointsMapBackAndForth) {
  const Pose& p = GetParam();
  test::TestWorld w;
  w.Boot();
  w.engine().input.SetScreenSize(p.screen.x, p.screen.y);
  auto* cam = test::Spawn<eng::Camera>("cam");
  cam->orthographic = p.orthographic;
  cam->fieldOfView = 55;
  cam->orthographicSize = 6;
  cam->transform().SetPosition(p.position);
  cam->transform().SetEulerAngles(p.euler);
  const glm::vec3 worldPoints[] = {{0, 0, 0}, {3, -2, 15}, {-7, 4, 40}, {0.5f, 0.5f, 2}};
  for (glm::vec3 world : worldPoints) {
    // The offsets are relative to the camera, so the same four serve every pose. The first, all
    // zeros, lies 5 units along the view axis.
    world += p.position + cam->transform().forward() * 5.0f;  // in front of the camera
    glm::vec3 s = cam->WorldToScreenPoint(world);
    glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, world), 0.0, 1e-3) << p.name;
    // z is the distance in front of the camera, along its view axis.
    EXPECT_NEAR(s.z, glm::dot(world - p.position, cam->transform().forward()), 1e-3) << p.name;
    // The ray through that screen point passes through the world point.
    eng::Ray ray = cam->ScreenPointToRay(s);
    // The point on the ray nearest to the world point: the dot product gives the distance along
    // the ray, which holds only for a direction of length 1, as checked below.
    glm::vec3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
    EXPECT_NEAR(glm::distance(along, world), 0.0, 1e-3) << p.name;
    EXPECT_NEAR(glm::length(ray.direction), 1.0, 1e-5);
  }
  // The centre, two opposite corners and a free point, each with its own depth. On an 800 pixel
  // high screen y = 900 lies beyond the edge, so neither call may clamp.
  const glm::vec3 screenPoints[] = {
      {0, 0, 1},
      {p.screen.x * 0.5f, p.screen.y * 0.5f, 10},
      {static_cast<float>(p.screen.x), static_cast<float>(p.screen.y), 3},
      {17, 900, 25}};
  for (glm::vec3 s : screenPoints) {
    glm::vec3 again = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
    EXPECT_NEAR(glm::distance(again, s), 0.0, 1e-2) << p.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(Pose{"perspective", false, {0, 0, 0}, {0, 0, 0}, {720, 1280}},
                      Pose{"perspective turned", false, {2, 12, -10}, {30, -20, 5}, {450, 800}},
                      Pose{"perspective landscape", false, {-4, 1, 3}, {-10, 120, 0}, {1920, 1080}},
                      Pose{"orthographic", true, {0, 0, 0}, {0, 0, 0}, {720, 1280}},
                      Pose{"orthographic turned", true, {5, 8, -2}, {45, 30, 0}, {450, 800}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "perspective
      // turned" becomes "perspective_turned".
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(CameraTest, KnownPointsLandOnTheScreenEdgesAndRightIsRight) {
  test::TestWorld w;
  w.Boot();
  auto* cam = test::Spawn<eng::Camera>("cam");
  cam->fieldOfView = 60;
  // No screen size is set here: the numbers in this test rest on the test world starting at 720 by
  // 1280.
  const float a = 720.0f / 1280.0f;
  EXPECT_FLOAT_EQ(cam->aspect(), a);
  // Half the visible height at distance 10 for a 60 degree vertical field of view, about 5.77.
  // Times the aspect 0.5625 it gives half the width, about 3.25, so these points land exactly on
  // the edges.
  float half = 10 * std::tan(glm::radians(30.0f));
  struct Case {
    glm::vec3 world;
    glm::vec2 screen;
  } cases[] = {{{0, 0, 10}, {360, 640}},       {{half * a, 0, 10}, {720, 640}},
               {{-half * a, 0, 10}, {0, 640}}, {{0, half, 10}, {360, 1280}},
               {{0, -half, 10}, {360, 0}},     {{half * a, half, 10}, {720, 1280}}};
  for (const Case& c : cases) {
    glm::vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2);
  }
  // Turned to look along +x, the world's -z is on the camera's right.
  cam->transform().SetEulerAngles({0, 90, 0});
  EXPECT_GT(cam->WorldToScreenPoint({10, 0, -2}).x, 360);
  EXPECT_LT(cam->WorldToScreenPoint({10, 0, 2}).x, 360);

  cam->orthographic = true;
  cam->orthographicSize = 4;
  cam->transform().SetEulerAngles({0, 0, 0});
  // The orthographic size is half the visible height: 4 units up reach the top edge and 4 * 0.5625
  // = 2.25 to the side reach the right one. The depth of 30 has no influence.
  EXPECT_NEAR(cam->WorldToScreenPoint({4 * a, 4, 30}).x, 720, 1e-2);
  EXPECT_NEAR(cam->WorldToScreenPoint({4 * a, 4, 30}).y, 1280, 1e-2);
  // Orthographic rays are parallel, so even a point away from the centre looks straight ahead.
  EXPECT_EQ(cam->ScreenPointToRay({100, 100, 0}).direction, glm::vec3(0, 0, 1));

  // A set aspect wins over the screen's until it is reset.
  cam->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), a);
}

TEST(CameraTest, TheProjectionMatrixAgreesWithWorldToScreen) {
  test::TestWorld w;
  w.Boot();
  auto* cam = test::Spawn<eng::Camera>("cam");
  cam->transform().SetPosition({1, 5, -8});
  cam->transform().SetEulerAngles({25, 10, 0});
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    // The view matrix applies first, so it stands on the right.
    glm::mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (glm::vec3 p : {glm::vec3(0, 0, 5), glm::vec3(3, 1, 20), glm::vec3(-2, -1, 9)}) {
      glm::vec4 clip = vp * glm::vec4(p, 1);
      glm::vec2 ndc = glm::vec2(clip) / clip.w;
      glm::vec3 s = cam->WorldToScreenPoint(p);
      // Normalised coordinates run from -1 to 1: 0 becomes 0.5 and so pixel 360, 1 becomes pixel
      // 720.
      EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 720, s.x, 1e-2) << ortho;
      EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1280, s.y, 1e-2) << ortho;
      // OpenGL's depth range is -1 to 1 as well; a value strictly inside lies between the near and
      // far planes.
      EXPECT_GT(clip.z / clip.w, -1.0f);
      EXPECT_LT(clip.z / clip.w, 1.0f);
    }
  }
}

TEST(CameraTest, MainCameraPrefersTheTaggedActiveOne) {
  test::TestWorld w({R"({"objects": [
    {"name": "A", "components": [{"type": "Camera"}]},
    {"name": "B", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "C", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40}]}]})"});
  w.Boot();
  ASSERT_NE(eng::Camera::main(), nullptr);
  EXPECT_EQ(eng::Camera::main()->name(), "C");
  EXPECT_FLOAT_EQ(eng::Camera::main()->fieldOfView, 40);
  // With C disabled the only other tagged camera, B, is inactive, so the untagged A takes over.
  eng::Camera::main()->SetEnabled(false);
  EXPECT_EQ(eng::Camera::main()->name(), "A");
}

}  // namespace
