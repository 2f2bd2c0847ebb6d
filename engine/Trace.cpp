#include "engine/Trace.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace eng {

void Trace::Write(const std::string& kind, nlohmann::ordered_json fields) {
  if (Enabled()) Keep(kind, fields);
  onWrite.Raise(kind, fields);
}

void Trace::Keep(const std::string& kind, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  if (Engine::HasCurrent()) {
    const Time& t = Engine::Current().time;
    line["frame"] = t.frameCount;
    line["time"] = std::round(t.time * 1e6) / 1e6;
  }
  line["kind"] = kind;
  for (const auto& [k, v] : fields.items()) line[k] = v;
  std::string text = line.dump();
  if (out_) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
  }
  if (capture_) lines_.push_back(std::move(text));
}

void Trace::Flush() {
  if (out_) std::fflush(out_);
}

}  // namespace eng
