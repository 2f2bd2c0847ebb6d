#include "ui/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string TextFormat::Format(const std::string& format, const std::string& value) {
  std::string out;
  out.reserve(format.size() + value.size());
  for (std::size_t i = 0; i < format.size();) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += value;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}

std::string TextFormat::Format(const std::string& format, int value) {
  return Format(format, std::to_string(value));
}

std::string TextFormat::General(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The fewest significant digits that read back as the same float...
  char sci[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(sci, nullptr) == value) break;
  }
  // ...written plainly or with an exponent, whichever is shorter (plainly
  // on a tie): 1.2, 100, 0.001, 1e+06, 1.5e-07.
  const std::string e = sci;
  const std::size_t ePos = e.find('e');
  const bool negative = e[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (e[i] != '.') digits += e[i];
  const int exp = std::atoi(e.c_str() + ePos + 1);
  const int n = static_cast<int>(digits.size());
  std::string plain = negative ? "-" : "";
  if (exp < 0) {
    plain += "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
  } else if (exp >= n - 1) {
    // A whole number: all its digits, exactly (as short as the rounded ones).
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    plain = whole;
  } else {
    plain += digits.substr(0, static_cast<std::size_t>(exp) + 1) + "." +
             digits.substr(static_cast<std::size_t>(exp) + 1);
  }
  return plain.size() <= e.size() ? plain : e;
}
