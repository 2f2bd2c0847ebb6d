#include "core/GameEvent.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Prefs.h"

namespace game_event_detail {

bool Tracing() {
  return eng::Current().trace.Enabled();
}

void TraceRaise(const char* name) {
  eng::Current().trace.Write("event", {{"name", name}});
}

namespace {
void Raised(const char* name, const eng::TraceValue& payload) {
  eng::Current().trace.Write("event", {{"name", name}, {"payload", payload}});
}
}  // namespace

void TraceRaise(const char* name, int payload) {
  Raised(name, payload);
}

void TraceRaise(const char* name, bool payload) {
  Raised(name, payload);
}

void TraceRaise(const char* name, float payload) {
  Raised(name, eng::FloatJson(payload));
}

void TraceRaise(const char* name, PowerType payload) {
  Raised(name, PowerTypeName(payload));
}

void TraceRaise(const char* name, const glm::vec4& c) {
  const nlohmann::json rgba{eng::FloatJson(c.r), eng::FloatJson(c.g), eng::FloatJson(c.b),
                            eng::FloatJson(c.a)};
  Raised(name, rgba);
}

}  // namespace game_event_detail
