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
// A colour's four numbers: one list made before the game starts and written
// over for each colour raised, so raising one builds no JSON.
nlohmann::json g_rgba = nlohmann::json::array({0.0, 0.0, 0.0, 0.0});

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
  g_rgba[0] = eng::FloatJson(c.r);
  g_rgba[1] = eng::FloatJson(c.g);
  g_rgba[2] = eng::FloatJson(c.b);
  g_rgba[3] = eng::FloatJson(c.a);
  Raised(name, g_rgba);
}

}  // namespace game_event_detail
