#pragma once
// Names for the rows of a table test, made from what each row says of itself,
// so a failing row is named in the list and the names stay the same from build
// to build.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test {

/// A row's description as a test name, letters, digits and underscores only:
/// "Water 0.5, Fire power-up" reads "Water0_5FirePowerUp", "-1" reads "Minus1",
/// "1e-50" reads "1eMinus50", "UTF-8" reads "UTF8".
inline std::string CaseName(const std::string& text) {
  std::string out;
  bool wordStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool digitNext =
        i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (std::isalnum(c)) {
      // Two numbers apart stay apart: "0.5" reads 0_5, "90, 1" reads 90_1.
      if (wordStart && std::isdigit(c) && !out.empty() &&
          std::isdigit(static_cast<unsigned char>(out.back())))
        out += '_';
      out += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
      wordStart = false;
    } else if (c == '\'' && !wordStart && i + 1 < text.size() &&
               std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
      continue;  // "the runner's bar" reads TheRunnersBar
    } else {
      const bool exponent = i >= 2 && (text[i - 1] == 'e' || text[i - 1] == 'E') &&
                            std::isdigit(static_cast<unsigned char>(text[i - 2]));
      if (c == '-' && digitNext && (wordStart || exponent)) out += "Minus";
      wordStart = true;
    }
  }
  return out.empty() ? "Row" : out;
}

/// Names each row of INSTANTIATE_TEST_SUITE_P by what PrintTo says of it.
struct PrintedName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return CaseName(::testing::PrintToString(info.param));
  }
};

}  // namespace test
