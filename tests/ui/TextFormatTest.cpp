#include "ui/TextFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The shortest text that reads back as the same float, as the C++ library's
// to_chars writes it (the browser's library cannot, so the game writes it
// itself): a multiplier shows as "X1.2", never "X1.20000005".
std::string Reference(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(TextFormat, GeneralWritesTheShortestTextOfAFloat) {
  const float cases[] = {
      0.0f,    -0.0f,        1.0f,       1.2f,        3.0f,          2.6f,
      0.1f,    0.001f,       100.0f,     100000.0f,   1e6f,          123456.7f,
      1.5e-7f, 1e-5f,        -2.75f,     1e20f,       3.4028235e38f, 1.17549435e-38f,
      1e-45f,  123456792.0f, 0.3333333f, 16777216.0f, 9.999999e-5f};
  for (float v : cases) EXPECT_EQ(TextFormat::General(v), Reference(v)) << v;
}

TEST(TextFormat, GeneralMatchesOnEveryStepOfTheMultipliersAndBeyond) {
  for (int i = -3000; i <= 3000; ++i) {
    const float v = static_cast<float>(i) * 0.1f;
    ASSERT_EQ(TextFormat::General(v), Reference(v)) << v;
    const float w = std::ldexp(1.0f + static_cast<float>(i + 3000) / 6001.0f, i / 50);
    ASSERT_EQ(TextFormat::General(w), Reference(w)) << w;
  }
}

TEST(TextFormat, GeneralNamesTheNonNumbers) {
  EXPECT_EQ(TextFormat::General(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(TextFormat::General(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(TextFormat::General(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
