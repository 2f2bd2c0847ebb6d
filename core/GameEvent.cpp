#include "core/GameEvent.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"

namespace game_event_detail {

bool Tracing() {
  return eng::Current().trace.Enabled();
}

void TraceRaise(const char* name) {
  eng::Current().trace.Write("event", {{"name", name}});
}

void TraceRaise(const char* name, nlohmann::json payload) {
  eng::Current().trace.Write("event", {{"name", name}, {"payload", std::move(payload)}});
}

nlohmann::json Payload(float v) {
  return eng::FloatJson(v);
}

nlohmann::json Payload(const glm::vec4& c) {
  return {eng::FloatJson(c.r), eng::FloatJson(c.g), eng::FloatJson(c.b), eng::FloatJson(c.a)};
}

}  // namespace game_event_detail
