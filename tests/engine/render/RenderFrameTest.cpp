// Drawing real frames offscreen and checking what lands where.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::RgbaImage;

glm::vec3 Px(const RgbaImage& img, int x, int yFromBottom) {
  glm::u8vec4 p = img.At(x, img.height - 1 - yFromBottom);
  return glm::vec3(p.x, p.y, p.z) / 255.0f;
}

RgbaImage Draw(test::TestWorld& w, const std::string& keep) {
  auto& r = *test::SharedGpu().renderer;
  r.Render(w.engine());
  RgbaImage img = r.ReadPixels();
  test::MaybeKeepFrame(img, keep);
  return img;
}

// A camera 10 units behind the origin looking along +z, a sky whose upper half
// is one flat colour, a red box in the middle and a green ball to the right.
const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
  {"name": "Settings", "components": [{"type": "RenderSettings",
     "skybox": {"shader": "Sky", "colors": {"_TopColor": "#3366e6", "_HorizonColor": "#3366e6",
                                            "_BottomColor": "#d9d0b0"}}}]},
  {"name": "Box", "position": [0, 1, 0], "components": [{"type": "MeshRenderer",
     "mesh": {"primitive": "Box", "size": [2, 2, 2]}, "materials": ["#e01010"]}]},
  {"name": "Ball", "position": [2.4, 1, 0], "components": [{"type": "MeshRenderer",
     "mesh": {"primitive": "Sphere", "radius": 0.5}, "materials": ["#10d010"]}]}
]})";

TEST(RenderFrameTest, SkyBoxAndBallLandWhereTheCameraMathSaysTheyDo) {
  REQUIRE_GPU();
  test::TestWorld w({kScene});
  w.Boot();
  RgbaImage img = Draw(w, "scene");
  ASSERT_EQ(img.width, 720);
  ASSERT_EQ(img.height, 1280);

  // The top rows look up into the flat upper sky.
  for (int x : {5, 360, 714}) {
    glm::vec3 c = Px(img, x, 1275);
    EXPECT_NEAR(c.x, 0x33 / 255.0, 0.02) << x;
    EXPECT_NEAR(c.y, 0x66 / 255.0, 0.02) << x;
    EXPECT_NEAR(c.z, 0xe6 / 255.0, 0.02) << x;
  }

  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  // The box centre projects to the screen centre, and it is red there.
  glm::vec3 box = cam->WorldToScreenPoint({0, 1, 0});
  EXPECT_NEAR(box.x, 360, 0.5);
  EXPECT_NEAR(box.y, 640, 0.5);
  glm::vec3 c = Px(img, 360, 640);
  EXPECT_GT(c.x, 0.35);
  EXPECT_LT(c.y, 0.15);
  EXPECT_LT(c.z, 0.15);

  // The red pixels along the middle row span the box's projected width.
  int first = -1, last = -1;
  for (int x = 0; x < img.width; ++x) {
    glm::vec3 p = Px(img, x, 640);
    if (p.x > 0.3 && p.y < 0.2 && p.z < 0.2) {
      if (first < 0) first = x;
      last = x;
    }
  }
  glm::vec3 left = cam->WorldToScreenPoint({-1, 1, -1}),
            right = cam->WorldToScreenPoint({1, 1, -1});
  EXPECT_NEAR(first, left.x, 3);
  EXPECT_NEAR(last, right.x, 3);

  // The ball at +x shows on the right half, and nothing green on the mirrored side.
  glm::vec3 ball = cam->WorldToScreenPoint({2.4f, 1, 0});
  ASSERT_GT(ball.x, 360);
  glm::vec3 g = Px(img, static_cast<int>(ball.x), static_cast<int>(ball.y));
  EXPECT_GT(g.y, 0.35);
  EXPECT_LT(g.x, 0.2);
  glm::vec3 mirror = Px(img, static_cast<int>(720 - ball.x), static_cast<int>(ball.y));
  EXPECT_LT(mirror.y, mirror.z) << "the ball appears mirrored";
}

TEST(RenderFrameTest, OrthographicCameraPutsPlusXOnTheRight) {
  REQUIRE_GPU();
  test::TestWorld w({R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic": true,
       "orthographicSize": 4, "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
    {"name": "Right", "position": [1.5, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Box",
       "materials": [{"shader": "Unlit", "colors": {"_BaseColor": "#ffffff"}}]}]}]})"});
  w.Boot();
  RgbaImage img = Draw(w, "ortho");
  // Half height 4 world units over 640 pixels (160 px a unit): the unit box spans x 1..2.
  float centreX = 360 + 1.5f * 160, centreY = 640;
  EXPECT_GT(Px(img, static_cast<int>(centreX), static_cast<int>(centreY)).x, 0.9);
  EXPECT_LT(Px(img, static_cast<int>(720 - centreX), static_cast<int>(centreY)).x, 0.1);
  EXPECT_GT(Px(img, 360 + 162, 640).x, 0.9);
  EXPECT_LT(Px(img, 360 + 158, 640).x, 0.1);
}

}  // namespace
