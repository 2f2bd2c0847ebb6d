#include "services/PublisherKit.h"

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

void PostWhenDue(double due, std::shared_ptr<std::function<void()>> fn) {
  eng::Engine& engine = eng::Current();
  engine.Post([due, fn] {
    if (eng::GameTime().unscaledTime + 1e-6 >= due)
      (*fn)();
    else
      PostWhenDue(due, fn);
  });
}

}  // namespace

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

void PublisherKit::Record(const std::string& call, nlohmann::json args) {
  eng::Engine& engine = eng::Current();
  engine.trace.Write("kit", {{"call", call}, {"args", args}});
  const std::string& path = State().logPath;
  if (path.empty()) return;
  nlohmann::ordered_json line;
  line["frame"] = engine.time.frameCount;
  line["call"] = call;
  line["args"] = args;
  if (std::FILE* f = std::fopen(path.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.dump().c_str());
    std::fclose(f);
  }
}

void PublisherKit::After(double seconds, std::function<void()> fn) {
  PostWhenDue(eng::GameTime().unscaledTime + seconds,
              std::make_shared<std::function<void()>>(std::move(fn)));
}
