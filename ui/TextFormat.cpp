#include "ui/TextFormat.h"

#include <charconv>
#include <cmath>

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
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}
