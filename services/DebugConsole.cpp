/*
 * Turns each log entry into one trace record of four strings, written through the current engine.
 */
#include "services/DebugConsole.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

void DebugConsole::Log(const std::string& key, const std::string& value,
                       const std::string& category, const std::string& color) {
  eng::Current().trace.Write(
      "console", {{"key", key}, {"value", value}, {"category", category}, {"color", color}});
}
