/*
 * Checks the easing curves behind the tweens, first against single known values and then by rules
 * that whole families of curves share. The known values catch a wrong formula, while the rules
 * cover the ends, out of range times and the points between. A last test reads curves by name, as
 * scene files give them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Registry.h"
#include "engine/tween/Ease.h"

namespace {

using eng::Ease;
using eng::Evaluate;

// One sample: at time `t` the curve `ease` has to give `expected`.
struct Point {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the usual curve definitions.
TEST(EaseTest, CurvesPassThroughKnownPoints) {
  // Three of them worked through: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, OutBounce at 0.2 is
  // 7.5625 * 0.04 = 0.3025, and InOutExpo at 0.25 is half of 2 to the power -5, 0.015625.
  const Point points[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InBack, 0.5f, -0.0876975f},  // dips below 0 before taking off
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the goal
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Point& p : points)
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f)
        << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

// Every curve starts and ends exactly; In and Out of a family mirror each
// other, and each InOut curve is point-symmetric about its middle.
TEST(EaseTest, FamiliesStartEndAndMirror) {
  struct Family {
    Ease in, out, inOut;
    // False for Back and Elastic, whose InOut curves are shaped differently: half of InBack at 0.5
    // is about -0.044, but InOutBack at 0.25 is about -0.100.
    bool inOutIsInTwiceAsFast;  // first half of InOut = In at double speed, half height
  };
  const Family families[] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
                             {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
                             {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
                             {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
                             {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
                             {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
                             {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
                             {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true}};
  for (const Family& f : families) {
    for (Ease e : {f.in, f.out, f.inOut}) {
      // Compared exactly, so that a finished tween lands on its goal and not just near it. Times
      // before 0 and after 1 give the end values.
      EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
      EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
      EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << static_cast<int>(e);
      EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << static_cast<int>(e);
    }
    // Starting at 0.05 keeps the samples off the ends, which are checked above, and off the
    // middle.
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      // OutQuad at 0.25 is 0.4375, and 1 minus InQuad at 0.75 is 1 - 0.5625, the same.
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-4f)
          << static_cast<int>(f.out) << " at " << t;
      EXPECT_NEAR(Evaluate(f.inOut, t), 1.0f - Evaluate(f.inOut, 1.0f - t), 1e-4f)
          << static_cast<int>(f.inOut) << " at " << t;
      if (f.inOutIsInTwiceAsFast && t < 0.5f) {
        // InOutCubic at 0.25 is 0.0625, half of InCubic at 0.5, which is 0.125.
        EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2.0f * t) / 2.0f, 1e-4f)
            << static_cast<int>(f.inOut) << " at " << t;
      }
    }
  }
}

TEST(EaseTest, SceneFilesNameCurves) {
  eng::LoadContext ctx("scene.json");
  // Starts on a curve that neither name stands for, so each read has to change it.
  Ease e = Ease::Linear;
  eng::Codec<Ease>::Read(eng::json("InOutCubic"), e, ctx, "/easeType");
  EXPECT_EQ(e, Ease::InOutCubic);
  eng::Codec<Ease>::Read(eng::json("OutBounce"), e, ctx, "/easeType");
  EXPECT_EQ(e, Ease::OutBounce);
  // An unknown name is an error and does not fall back to some default curve.
  EXPECT_THROW(eng::Codec<Ease>::Read(eng::json("Wobbly"), e, ctx, "/easeType"), eng::AssetError);
}

}  // namespace
