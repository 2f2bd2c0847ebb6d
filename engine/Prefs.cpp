#include "engine/Prefs.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Disk.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace eng {

using nlohmann::json;

json FloatJson(float f) {
  char buf[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
}

Prefs::Prefs(Disk& disk, std::string folder, Trace* trace)
    : disk_(disk), folder_(std::move(folder)), path_(folder_ + "/prefs.json"), trace_(trace) {}

void Prefs::Open() {
  values_.clear();
  dirty_ = false;
  blocked_ = false;
  setAside_.clear();
  std::string text;
  if (!disk_.Read(path_, text)) return;

  std::string problem;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    problem = "it is not valid JSON";
  } else if (!doc.is_object()) {
    problem = "it is not a JSON object";
  } else {
    for (auto& [key, v] : doc.items()) {
      if (v.is_number_integer())
        values_[key] = v.get<int>();
      else if (v.is_number_float())
        values_[key] = v.get<float>();
      else if (v.is_string())
        values_[key] = v.get<std::string>();
      else {
        problem = "the value of \"" + key + "\" is not a string or a number";
        break;
      }
    }
  }
  if (problem.empty()) return;

  values_.clear();
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".unreadable-" + std::to_string(n);
    if (!disk_.Exists(aside)) break;
  }
  if (disk_.Rename(path_, aside)) {
    setAside_ = aside;
    LogError("Preferences " + path_ + " could not be read (" + problem + "); kept it as " + aside +
             " and started from defaults.");
  } else {
    LogError("Preferences " + path_ + " could not be read (" + problem +
             ") nor moved aside; starting from defaults without saving over it.");
    setAside_ = path_;
    blocked_ = true;
  }
}

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void Prefs::Set(const std::string& key, Value v) {
  if (trace_ && trace_->Enabled()) {
    json shown = std::visit(
        [](const auto& x) -> json {
          if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>)
            return FloatJson(x);
          else
            return x;
        },
        v);
    trace_->Write("prefs", {{"op", "set"}, {"key", key}, {"value", shown}});
  }
  values_[key] = std::move(v);
  dirty_ = true;
}

void Prefs::SetInt(const std::string& key, int v) {
  Set(key, v);
}
void Prefs::SetFloat(const std::string& key, float v) {
  Set(key, v);
}
void Prefs::SetString(const std::string& key, const std::string& v) {
  Set(key, v);
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  if (trace_) trace_->Write("prefs", {{"op", "delete"}, {"key", key}});
  dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  if (trace_) trace_->Write("prefs", {{"op", "delete_all"}});
  dirty_ = true;
}

json Prefs::ToJson() const {
  json doc = json::object();
  for (auto& [key, v] : values_) {
    std::visit(
        [&doc, &key = key](const auto& x) {
          if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>)
            doc[key] = FloatJson(x);
          else
            doc[key] = x;
        },
        v);
  }
  return doc;
}

bool Prefs::Flush() {
  if (!dirty_) return true;
  if (blocked_) return false;
  disk_.MakeDirs(folder_);
  if (!disk_.WriteAtomic(path_, ToJson().dump(1) + "\n")) {
    LogError("Could not write preferences to " + path_ + "; will try again.");
    return false;
  }
  dirty_ = false;
  if (trace_) trace_->Write("prefs", {{"op", "flush"}});
  return true;
}

}  // namespace eng
