// Drawing real frames offscreen and checking what lands where.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::RgbaImage;

glm::vec3 Px(const RgbaImage& img, int x, int yFromBottom) {
  return test::PixelFromBottom(img, x, yFromBottom);
}

RgbaImage Draw(test::TestWorld& w, const std::string& keep) {
  return test::DrawFrame(w.engine(), keep);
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

// A ball far down the view is drawn with fewer facets, and still where it
// was: what it loses is under a pixel.
struct FarBallCase {
  float distance;
  int divisor;  // of the ball's segments and rings; 1 = all of them
};

class FarBallTest : public ::testing::TestWithParam<FarBallCase> {};

TEST_P(FarBallTest, FarBallsHaveFewerTrianglesButTheSameOutline) {
  REQUIRE_GPU();
  const FarBallCase& c = GetParam();
  // Radius r at distance d covers r * 640 / (d tan 30 deg) pixels of the
  // 1280-high screen (the renderer goes by the bounding box's corner, r * sqrt 3).
  const std::string scene = R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60,
       "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
    {"name": "Ball", "position": [0, 0, )" +
                            std::to_string(c.distance) +
                            R"(], "components": [{"type": "MeshRenderer",
       "mesh": {"primitive": "Sphere", "radius": 0.5, "segments": 24, "rings": 16},
       "materials": [{"shader": "Unlit", "colors": {"_BaseColor": "#00ff00"}}]}]}]})";
  test::TestWorld w({scene});
  w.Boot();
  RgbaImage img = Draw(w, "far-ball");
  eng::MeshDesc ball;
  ball.shape.primitive = eng::Primitive::Sphere;
  ball.shape.radius = 0.5f;
  ball.shape.segments = 24;
  ball.shape.rings = 16;
  const eng::MeshDesc drawn = c.divisor == 1 ? ball : eng::Coarser(ball, c.divisor);
  EXPECT_EQ(test::SharedGpu().renderer->stats().triangles,
            static_cast<int>(eng::BuildMesh(drawn).indices.size() / 3));
  EXPECT_GT(Px(img, 360, 640).y, 0.9) << "the ball still shows in the middle";
  // Its outline: the green run along the middle row is as wide as the ball.
  const float expected = 0.5f * 640.0f / (c.distance * std::tan(glm::radians(30.0f))) * 2.0f;
  int green = 0;
  for (int x = 0; x < img.width; ++x) green += Px(img, x, 640).y > 0.5 ? 1 : 0;
  EXPECT_NEAR(green, expected, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Distances, FarBallTest,
                         ::testing::Values(FarBallCase{10, 1}, FarBallCase{60, 1},
                                           FarBallCase{120, 2}, FarBallCase{300, 4}),
                         [](const auto& info) {
                           return "At" + std::to_string(static_cast<int>(info.param.distance)) +
                                  "OneFacetIn" + std::to_string(info.param.divisor);
                         });

// Two platforms of two halves each (slot 0 on the left, slot 1 on the right),
// sharing their unlit materials, seen straight on.
const char* kPlatforms = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic": true,
     "orthographicSize": 4, "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
  {"name": "A", "position": [0, 2, 0], "components": [{"type": "MeshRenderer", "materials": ["Left", "Right"],
     "mesh": {"primitive": "Compound", "parts": [{"primitive": "Box", "size": [1, 1, 1], "position": [-0.5, 0, 0]},
              {"primitive": "Box", "size": [1, 1, 1], "position": [0.5, 0, 0], "slot": 1}]}}]},
  {"name": "B", "position": [0, -2, 0], "components": [{"type": "MeshRenderer", "materials": ["Left", "Right"],
     "mesh": {"primitive": "Compound", "parts": [{"primitive": "Box", "size": [1, 1, 1], "position": [-0.5, 0, 0]},
              {"primitive": "Box", "size": [1, 1, 1], "position": [0.5, 0, 0], "slot": 1}]}}]}
]})";

TEST(RenderFrameTest, RecolouringOneRenderersSecondMaterialShowsOnlyThere) {
  REQUIRE_GPU();
  eng::MaterialLibrary::Clear();
  test::TestWorld w({kPlatforms});
  w.WriteAsset("materials/Left.json",
               R"({"shader": "Unlit", "colors": {"_BaseColor": "#ffffff"}})");
  w.WriteAsset("materials/Right.json",
               R"({"shader": "Unlit", "colors": {"_BaseColor": "#ff0000"}})");
  w.Boot();
  eng::MeshRenderer* a = nullptr;
  for (auto* r : w.engine().FindObjectsOfType<eng::MeshRenderer>())
    if (r->name() == "A") a = r;
  ASSERT_NE(a, nullptr);
  a->materials()[1]->SetColor(eng::Color(0, 0, 1, 1));
  RgbaImage img = Draw(w, "slots");
  // 160 px a unit: A's halves at y = 640 + 320, B's at 640 - 320; left half x = 280, right x = 440.
  auto is = [&](int x, int y, glm::vec3 want) {
    return glm::distance(Px(img, x, y), want) < 0.02f;
  };
  EXPECT_TRUE(is(440, 960, {0, 0, 1})) << "A's right half takes the new colour";
  EXPECT_TRUE(is(280, 960, {1, 1, 1})) << "A's left half is untouched";
  EXPECT_TRUE(is(440, 320, {1, 0, 0})) << "B still shows the shared material";
  EXPECT_TRUE(is(280, 320, {1, 1, 1}));
  EXPECT_EQ(eng::MaterialLibrary::Get("Right")->color(), eng::Color(1, 0, 0, 1));
}

TEST(RenderFrameTest, FogTintsFarThingsAndFollowsColourChanges) {
  REQUIRE_GPU();
  test::TestWorld w({R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "fog": false, "fogColor": "#ff00ff",
       "fogStartDistance": 10, "fogEndDistance": 120}]},
    {"name": "Near", "position": [0, -1.2, 5], "components": [{"type": "MeshRenderer", "mesh": "Box",
       "materials": [{"shader": "Unlit", "colors": {"_BaseColor": "#ffffff"}}]}]},
    {"name": "Far", "position": [0, 0, 100], "scale": [30, 30, 1], "components": [{"type": "MeshRenderer",
       "mesh": "Box", "materials": [{"shader": "Unlit", "colors": {"_BaseColor": "#ffffff"}}]}]}]})"});
  w.Boot();
  eng::Camera* cam = eng::Camera::main();
  glm::vec3 farAt = cam->WorldToScreenPoint({0, 0, 99.5f}),
            nearAt = cam->WorldToScreenPoint({0, -1.2f, 4.5f});
  auto far = [&](const RgbaImage& i) {
    return Px(i, static_cast<int>(farAt.x), static_cast<int>(farAt.y) + 100);
  };
  auto near = [&](const RgbaImage& i) {
    return Px(i, static_cast<int>(nearAt.x), static_cast<int>(nearAt.y));
  };

  RgbaImage clear = Draw(w, "fog-off");
  EXPECT_GT(far(clear).y, 0.98);
  eng::RenderSettings::Active()->fog = true;
  RgbaImage magenta = Draw(w, "fog-magenta");
  // About 0.2 of the far box's own colour is left at 99.5 units: mostly fog.
  EXPECT_LT(far(magenta).y, 0.35);
  EXPECT_GT(far(magenta).x, 0.95);
  EXPECT_GT(far(magenta).z, 0.95);
  EXPECT_GT(near(magenta).y, 0.98) << "a near thing is clear of fog";
  eng::RenderSettings::Active()->fogColor = eng::Color(0, 1, 0, 1);
  RgbaImage green = Draw(w, "fog-green");
  EXPECT_LT(far(green).x, 0.35);
  EXPECT_GT(far(green).y, 0.95);
}

TEST(RenderFrameTest, WorldSpritesDrawAfterTheSceneWithTheirBlending) {
  REQUIRE_GPU();
  test::TestWorld w({R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#404040"}]},
    {"name": "Wall", "position": [0, 0, 20], "scale": [10, 10, 1], "components": [{"type": "MeshRenderer",
       "mesh": "Box", "materials": [{"shader": "Unlit", "colors": {"_BaseColor": "#ffffff"}}]}]}]})"});
  w.Boot();
  auto& r = *test::SharedGpu().renderer;
  eng::Connection c = r.onDrawWorldSprites.Add([](eng::WorldSprites& s) {
    const eng::Sprite& white = s.sprite("white");
    // Over the grey background: additive red and half-transparent blue.
    s.Billboard(white, {-1, 4, 10}, {1, 1}, 0, {1, 0, 0, 0.5f}, eng::SpriteBlend::Additive);
    s.Billboard(white, {1, 4, 10}, {1, 1}, 45, {0, 0, 1, 0.5f}, eng::SpriteBlend::Alpha);
    // In front of the white wall, and behind it (hidden).
    s.Billboard(white, {-1, 0, 10}, {1, 1}, 0, {0, 0, 0, 1}, eng::SpriteBlend::Alpha);
    s.Billboard(white, {1, 0, 30}, {3, 3}, 0, {0, 0, 1, 1}, eng::SpriteBlend::Alpha);
  });
  RgbaImage img = Draw(w, "sprites");
  r.onDrawWorldSprites.Remove(c);
  eng::Camera* cam = eng::Camera::main();
  auto at = [&](glm::vec3 world) {
    glm::vec3 p = cam->WorldToScreenPoint(world);
    return Px(img, static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const float grey = 0x40 / 255.0f;
  glm::vec3 add = at({-1, 4, 10}), blend = at({1, 4, 10});
  EXPECT_NEAR(add.x, grey + 0.5f, 0.02);
  EXPECT_NEAR(add.y, grey, 0.02);
  EXPECT_NEAR(blend.x, grey * 0.5f, 0.02);
  EXPECT_NEAR(blend.z, grey * 0.5f + 0.5f, 0.02);
  EXPECT_LT(at({-1, 0, 10}).x, 0.02) << "a sprite in front of the wall covers it";
  EXPECT_GT(at({1, 0, 20}).x, 0.98) << "the wall hides the sprite behind it";
  // Turned 45 degrees, the square's corner reaches further out than its side.
  EXPECT_NEAR(at({1, 4 + 0.65f, 10}).z, grey * 0.5f + 0.5f, 0.02);
  EXPECT_NEAR(at({1 + 0.6f, 4 + 0.6f, 10}).z, grey, 0.02);
}

TEST(RenderFrameTest, ScreenshotsArePngFilesOfTheLastFrame) {
  REQUIRE_GPU();
  test::TestWorld w({kScene});
  w.Boot();
  auto& r = *test::SharedGpu().renderer;
  r.Render(w.engine());
  std::string file = w.saveDir() + "/shot.png";
  ASSERT_TRUE(r.SaveScreenshot(file));
  std::FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[2], 'N');
  EXPECT_EQ(head[3], 'G');
  auto be32 = [&](int at) {
    return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
  };
  EXPECT_EQ(be32(16), 720);
  EXPECT_EQ(be32(20), 1280);
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_FALSE(r.SaveScreenshot(w.saveDir() + "/no/such/folder/shot.png"));
}

}  // namespace

namespace {

// A camera high over a wide floor looking straight down, and a tall post off
// to the side, out of view. The sun straight overhead shadows only the floor
// under the post: the post is left out of the shadow map. A low sun from the
// post's side throws its shadow across the middle of the view: then it is in.
struct PostCase {
  const char* name;
  const char* sun;  // rotation
  int casters;
  bool shadowInMiddle;
};

class PostShadowTest : public ::testing::TestWithParam<PostCase> {};

TEST_P(PostShadowTest, CastersOutOfViewAreInTheMapOnlyWhenTheirShadowIs) {
  REQUIRE_GPU();
  const PostCase& c = GetParam();
  const std::string scene = R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 20,
       "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
    {"name": "Sun", "rotation": )" +
                            std::string(c.sun) +
                            R"(, "components": [{"type": "Light"}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer",
       "mesh": {"primitive": "Box", "size": [40, 0.2, 40]}, "materials": ["#d0d0d0"]}]},
    {"name": "Post", "position": [12, 10, 0], "components": [{"type": "MeshRenderer",
       "mesh": {"primitive": "Box", "size": [1, 20, 1]}, "materials": ["#d0d0d0"]}]}]})";
  test::TestWorld w({scene});
  w.Boot();
  RgbaImage img = Draw(w, "post-shadow");
  EXPECT_EQ(test::SharedGpu().renderer->stats().shadowCasters, c.casters);
  // The middle of the view against a spot off the shadow's line (z = 0).
  const float middle = Px(img, 360, 640).x, aside = Px(img, 360, 340).x;
  if (c.shadowInMiddle)
    EXPECT_LT(middle, aside - 0.1f);
  else
    EXPECT_NEAR(middle, aside, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Suns, PostShadowTest,
                         ::testing::Values(PostCase{"Overhead", "[90, 0, 0]", 1, false},
                                           PostCase{"LowFromThePostsSide", "[45, -90, 0]", 2,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
