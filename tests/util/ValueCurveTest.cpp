/*
 * Evaluates curves at single points and compares them with values worked out by hand. The built-in
 * curves run as a parameterised suite that also covers times outside 0 to 1, while hand-made key
 * lists cover uneven segments and the empty curve.
 */
#include "util/ValueCurve.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "util/CoroutineTemplate.h"

namespace {

struct CurveCase {
  const char* curve;
  float t;
  float expected;
};
// Found by the test library through the argument's type, so a case prints readably instead of as
// raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.curve << " at " << c.t;
}

class BuiltInCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BuiltInCurveTest, EvaluatesToTheStatedPolynomialAndHoldsEndValues) {
  const CurveCase& c = GetParam();
  // Converted to std::string because comparing the two char pointers would compare addresses, not
  // text.
  ValueCurve curve = std::string(c.curve) == "linear" ? CoroutineTemplate::LinearCurve()
                                                      : CoroutineTemplate::EaseInOutCurve();
  EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << c.curve << " at " << c.t;
}

// Ease-in-out: 3t² − 2t³.
INSTANTIATE_TEST_SUITE_P(
    Curves, BuiltInCurveTest,
    ::testing::Values(CurveCase{"linear", -1.0f, 0.0f}, CurveCase{"linear", 0.0f, 0.0f},
                      CurveCase{"linear", 0.3f, 0.3f}, CurveCase{"linear", 0.75f, 0.75f},
                      CurveCase{"linear", 1.0f, 1.0f}, CurveCase{"linear", 2.5f, 1.0f},
                      CurveCase{"ease", -0.5f, 0.0f}, CurveCase{"ease", 0.0f, 0.0f},
                      CurveCase{"ease", 0.25f, 0.15625f}, CurveCase{"ease", 0.5f, 0.5f},
                      CurveCase{"ease", 0.75f, 0.84375f}, CurveCase{"ease", 1.0f, 1.0f},
                      CurveCase{"ease", 3.0f, 1.0f}),
    test::PrintedName());

// At t = 0.5 the first segment is a quarter done. Slopes multiplied by its length of 2 give
// exactly 1.0; unscaled they would give 0.8125.
TEST(ValueCurveTest, FindsTheSegmentAndScalesTangentsByItsLength) {
  // A straight line 2t over [0, 2] (slopes 2 at both ends), then flat at 4 until 3.
  ValueCurve curve({{0.0f, 0.0f, 2.0f, 2.0f}, {2.0f, 4.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 0.0f, 0.0f}});
  struct {
    float t, expected;
  } cases[] = {{-1.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 3.0f},
               {2.0f, 4.0f},  {2.5f, 4.0f}, {5.0f, 4.0f}};
  for (auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
}

TEST(ValueCurveTest, CurveWithoutKeysIsZero) {
  EXPECT_EQ(ValueCurve().Evaluate(0.5f), 0.0f);
}

}  // namespace
