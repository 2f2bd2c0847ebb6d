#pragma once
// Debug log lines for development. They go to standard error and to the
// trace (kind "log"), so tests can see them.

#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

void Log(const std::string& line, LogLevel level = LogLevel::Info);
inline void LogWarning(const std::string& line) {
  Log(line, LogLevel::Warning);
}
inline void LogError(const std::string& line) {
  Log(line, LogLevel::Error);
}

/// Silences standard error (tests and headless runs that only want the trace).
void SetLogQuiet(bool quiet);

}  // namespace eng
