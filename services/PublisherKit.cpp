/*
 * Keeps the mode and log path in one function-local state, writes each recorded call to the
 * engine's trace and, when a log folder is set, to a file of JSON lines, and runs delayed
 * callbacks by posting them to the engine's loop. Until Configure is called the mode is Fill and
 * no file is written.
 */
#include "services/PublisherKit.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "services/SocialSdk.h"

namespace {

struct KitState {
  AdsMode mode = AdsMode::Fill;
  std::string logPath;
};

KitState& State() {
  static KitState state;
  return state;
}

struct ModeName {
  const char* name;
  AdsMode mode;
};
constexpr ModeName kModes[] = {{"fill", AdsMode::Fill},
                               {"nofill", AdsMode::NoFill},
                               {"rewarded-fail", AdsMode::RewardedFail},
                               {"rewarded-notready", AdsMode::RewardedNotReady},
                               {"double-callback", AdsMode::DoubleCallback}};

// A line of analytics.jsonl, {"frame":F,"call":C,"args":A} as JSON writes it,
// built in one buffer kept from call to call.
struct LogLine {
  // Must stay declared before json: the adapter built there keeps a reference to this string, and
  // members are initialised in declaration order.
  std::string text;
  nlohmann::detail::serializer<nlohmann::json> json{
      std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(text), ' '};

  // The kit's call names are plain ASCII, written as they are; anything else
  // as JSON escapes it.
  void Text(std::string_view s) {
    // One character outside the plain set sends the whole text to the serializer. Nothing has been
    // appended by then, so no part is written twice.
    for (char ch : s) {
      const auto u = static_cast<unsigned char>(ch);
      if (u < 0x20 || u >= 0x7f || ch == '"' || ch == '\\') {
        json.dump(nlohmann::json(s), false, false, 0);
        return;
      }
    }
    text += '"';
    text += s;
    text += '"';
  }
};

LogLine& Line() {
  static LogLine line;
  return line;
}

void PostWhenDue(double due, std::shared_ptr<std::function<void()>> fn) {
  eng::Engine& engine = eng::Current();
  engine.Post([due, fn] {
    // Too early, the function posts itself again and looks at the clock on the next run. The small
    // margin absorbs rounding: with due at 3.0, a clock at 2.9999995 counts as reached.
    if (eng::GameTime().unscaledTime + 1e-6 >= due)
      (*fn)();
    else
      PostWhenDue(due, fn);
  });
}

}  // namespace

// Leaves `out` untouched for an unknown name, so a default the caller put there survives.
bool PublisherKit::ParseMode(const std::string& name, AdsMode& out) {
  for (const auto& m : kModes)
    if (name == m.name) {
      out = m.mode;
      return true;
    }
  return false;
}

const char* PublisherKit::ModeName(AdsMode mode) {
  for (const auto& m : kModes)
    if (m.mode == mode) return m.name;
  return "?";
}

void PublisherKit::Configure(AdsMode mode, const std::string& logFolder) {
  State().mode = mode;
  State().logPath = logFolder.empty() ? "" : logFolder + "/analytics.jsonl";
  SocialSdk::Reset();  // a new app run
}

AdsMode PublisherKit::mode() {
  return State().mode;
}

void PublisherKit::Record(std::string_view call, const nlohmann::json& args) {
  eng::Engine& engine = eng::Current();
  engine.trace.Write("kit", {{"call", call}, {"args", args}});
  const std::string& path = State().logPath;
  if (path.empty()) return;
  LogLine& line = Line();
  std::string& text = line.text;
  text.assign("{\"frame\":");
  // A 64-bit integer takes at most 20 characters, sign included. to_chars writes no terminator,
  // hence the append up to its end pointer.
  char number[24];
  text.append(number, std::to_chars(number, number + sizeof number, engine.time.frameCount).ptr);
  text += ",\"call\":";
  line.Text(call);
  text += ",\"args\":";
  line.json.dump(args, false, false, 0);
  text += "}\n";
  // Opened in append mode and closed for each record, so no line waits in a buffer between calls.
  // If the file can't be opened, the call is still in the trace.
  if (std::FILE* f = std::fopen(path.c_str(), "a")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

void PublisherKit::Record(std::string_view call) {
  static const nlohmann::json none = nlohmann::json::array();
  Record(call, none);
}

void PublisherKit::After(double seconds, std::function<void()> fn) {
  PostWhenDue(eng::GameTime().unscaledTime + seconds,
              std::make_shared<std::function<void()>>(std::move(fn)));
}
