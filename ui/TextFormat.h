#pragma once
// The few text formats of the screens: a composite format with one
// placeholder ("Level {0}", "X{0}") and numbers written the same way on every
// machine, whatever its locale.

#include <string>

class TextFormat {
 public:
  TextFormat() = delete;

  /// `format` with every "{0}" replaced by `value`.
  static std::string Format(const std::string& format, const std::string& value);
  static std::string Format(const std::string& format, int value);
  /// A float in its shortest general form, with a decimal point: 1.4f is
  /// "1.4", 2.0f is "2", 0.25f is "0.25".
  static std::string General(float value);
};
