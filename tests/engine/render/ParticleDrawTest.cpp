// Drawing particle effects offscreen: where their particles show, in what
// colour, and what hides them.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::RgbaImage;
using nlohmann::json;

// Screen points count y from the bottom and image rows count from the top: in a picture 1280 high,
// y = 640 reads row 639. Fractions are cut off, and depth and alpha are ignored.
glm::vec3 Px(const RgbaImage& img, glm::vec3 screen) {
  glm::u8vec4 p = img.At(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
  return glm::vec3(p.x, p.y, p.z) / 255.0f;
}

RgbaImage Draw(test::TestWorld& w, const std::string& keep) {
  return test::DrawFrame(w.engine(), keep);
}

// Takes the largest single channel and not a luminance, so one pure red pixel already gives 1. A
// result near 0 therefore proves the whole picture black.
float Brightest(const RgbaImage& img) {
  float m = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::u8vec4 p = img.At(x, y);
      m = std::max({m, p.x / 255.0f, p.y / 255.0f, p.z / 255.0f});
    }
  return m;
}

/// A camera at the origin looking along +z over black; a burst of 40 still
/// particles at (0, 0, 10); optionally a grey wall at depth `wallZ`.
std::string Scene(json effect, float wallZ) {
  json objects = json::array();
  objects.push_back({{"name", "Camera"},
                     {"components", json::array({{{"type", "Camera"},
                                                  {"clearFlags", "SolidColor"},
                                                  {"backgroundColor", "#000000"}}})}});
  // With no speed and no steady rate, the burst at time 0 is the only source of particles, and a
  // lifetime of 10 keeps all 40 alive while the test draws.
  json ps = {{"type", "ParticleSystem"},
             {"looping", false},
             {"duration", 1},
             {"startLifetime", 10},
             {"startSpeed", 0},
             {"startSize", 1.5},
             {"rateOverTime", 0},
             {"bursts", json::array({{{"time", 0}, {"count", 40}}})},
             {"shape", {{"type", "sphere"}, {"radius", 0.2}}}};
  // Keys in `effect` replace the defaults above. A nested object such as "shape" would be replaced
  // whole, not merged.
  ps.update(effect);
  objects.push_back(
      {{"name", "Effect"}, {"position", {0, 0, 10}}, {"components", json::array({ps})}});
  // A depth of 0 means no wall.
  if (wallZ > 0)
    objects.push_back(
        {{"name", "Wall"},
         {"position", {0, 0, wallZ}},
         {"scale", {6, 6, 0.1}},
         {"components",
          json::array(
              {{{"type", "MeshRenderer"},
                {"mesh", "Box"},
                {"materials", json::array({{{"shader", "Unlit"},
                                            {"colors", {{"_BaseColor", "#808080"}}}}})}}})}});
  return json{{"objects", objects}}.dump();
}

TEST(ParticleDrawTest, LiveParticlesShowInTheirColourUntilCleared) {
  REQUIRE_GPU();
  const glm::vec3 grey(128 / 255.0f);
  struct Case {
    const char* what;
    json effect;
    float wallZ;
    glm::vec3 min, max;  // the colour at the effect's centre
  } cases[] = {
      {"white, alpha blended", {{"startColor", "#ffffff"}}, 0, glm::vec3(0.9f), glm::vec3(1)},
      {"additive, tinted red by its material",
       {{"startColor", "#ffffff"},
        {"material", {{"shader", "ParticleAdditive"}, {"colors", {{"_BaseColor", "#ff0000"}}}}}},
       0,
       {0.9f, 0, 0},
       {1, 0.05f, 0.05f}},
      {"green, a wall behind", {{"startColor", "#00ff00"}}, 20, {0, 0.9f, 0}, {0.05f, 1, 0.05f}},
      {"hidden by a wall in front", {{"startColor", "#ffffff"}}, 5, grey - 0.01f, grey + 0.01f},
  };
  for (const Case& c : cases) {
    test::TestWorld w({Scene(c.effect, c.wallZ)});
    w.Boot();
    // The burst is emitted while a frame runs; without this step the count below would not be 40.
    w.Frames(1);  // the burst
    auto* ps = w.engine().FindObjectOfType<eng::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->particleCount(), 40) << c.what;
    const glm::vec3 at = eng::Camera::main()->WorldToScreenPoint({0, 0, 10});
    RgbaImage img = Draw(w, std::string("particles-") + c.what);
    const glm::vec3 got = Px(img, at);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], c.min[i]) << c.what << " channel " << i;
      EXPECT_LE(got[i], c.max[i]) << c.what << " channel " << i;
    }
    // A particle is 1.5 units across at 10 units: the glow stays near the centre.
    const float pxPerUnit = 640.0f / (10.0f * std::tan(glm::radians(30.0f)));
    // The spot lies 2 units to the side, about 222 pixels, while a particle's side reaches 0.2 +
    // 0.75 = 0.95 units. A wall at depth 5 would cover the spot in grey, so only scenes without
    // one are checked.
    if (c.wallZ == 0) {
      EXPECT_LT(Px(img, at + glm::vec3(2.0f * pxPerUnit, 0, 0)).x, 0.02f) << c.what;
    }

    // No frame is run after clearing, so the second picture shows the same scene without its
    // particles: the bare wall, or black everywhere.
    ps->Clear();
    RgbaImage cleared = Draw(w, std::string("particles-cleared-") + c.what);
    if (c.wallZ > 0) {
      EXPECT_NEAR(Px(cleared, at).x, grey.x, 0.01) << c.what;
    } else {
      EXPECT_LT(Brightest(cleared), 0.01f) << c.what;
    }
  }
}

// Checks that particles in local space are placed by the effect's transform at drawing time, not
// by where it stood when they were born.
TEST(ParticleDrawTest, LocalParticlesMoveWithTheirEffect) {
  REQUIRE_GPU();
  test::TestWorld w({Scene({{"simulationSpace", "local"}}, 0)});
  w.Boot();
  w.Frames(1);
  auto* ps = w.engine().FindObjectOfType<eng::ParticleSystem>();
  // The move comes after the burst and no frame runs in between. At 2.5 units, about 277 pixels,
  // the new place is still in view and far enough away for the old one to be dark.
  ps->transform().SetPosition({2.5f, 0, 10});
  RgbaImage img = Draw(w, "particles-local");
  eng::Camera* cam = eng::Camera::main();
  EXPECT_GT(Px(img, cam->WorldToScreenPoint({2.5f, 0, 10})).x, 0.9f);
  EXPECT_LT(Px(img, cam->WorldToScreenPoint({0, 0, 10})).x, 0.02f);
  // Stopped with its object: nothing left to draw.
  ps->gameObject().SetActive(false);
  // The whole picture is searched, since a particle left behind could show at either place.
  EXPECT_LT(Brightest(Draw(w, "particles-inactive")), 0.01f);
}

}  // namespace
