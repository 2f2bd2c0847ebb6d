/*
 * Sends each line to standard error unless quiet is set, and to the current engine's trace whether
 * quiet or not.
 */
#include "engine/Log.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace eng {

namespace {
bool g_quiet = false;
}

void SetLogQuiet(bool quiet) {
  g_quiet = quiet;
}

void Log(const std::string& line, LogLevel level) {
  const char* name = level == LogLevel::Info      ? "info"
                     : level == LogLevel::Warning ? "warning"
                                                  : "error";
  if (!g_quiet) std::fprintf(stderr, "[%s] %s\n", name, line.c_str());
  // With no current engine there is no trace to write to, so the line is skipped here.
  if (Engine::HasCurrent()) Engine::Current().trace.Write("log", {{"level", name}, {"line", line}});
}

}  // namespace eng
