#include "persistence/SaveLoadSystem.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENG_COMPONENT(SaveLoadSystem, f("saveDelay", &SaveLoadSystem::saveDelay););

namespace stored_value_detail {

void RequestSave() {
  if (SaveLoadSystem* sls = SaveLoadSystem::Instance()) sls->Save();
}

void TraceWrite(const std::string& name, int v) {
  eng::Current().trace.Write("stored", {{"name", name}, {"value", v}});
}

void TraceWrite(const std::string& name, bool v) {
  eng::Current().trace.Write("stored", {{"name", name}, {"value", v}});
}

}  // namespace stored_value_detail

void SaveLoadSystem::Awake() {
  MonoSingleton<SaveLoadSystem>::Awake();
  if (InstanceOrNull() != this) return;  // a second save system never touches the data
  Load();
  eng::Current().DontDestroyOnLoad(&gameObject());
}

namespace {

// Keeps `text` under the first free key of the series `base`, `base`.2, ... so
// that no earlier copy is written over; a copy already kept is not made twice.
std::string KeepCopy(eng::Prefs& prefs, const std::string& base, const std::string& text) {
  std::string key = base;
  for (int n = 2; prefs.HasKey(key); ++n) {
    if (prefs.GetString(key) == text) return key;
    key = base + "." + std::to_string(n);
  }
  prefs.SetString(key, text);
  return key;
}

}  // namespace

void SaveLoadSystem::Load() {
  eng::Prefs& prefs = eng::Current().prefs();
  data_ = std::make_unique<SaveLoadData>();
  const std::string text = prefs.GetString(DataKey, "");
  if (text.empty()) return;  // a fresh game

  std::vector<std::string> problems;
  if (!data_->FromJson(text, problems)) {
    // Keep the unreadable text where nothing overwrites it, then start fresh.
    const std::string aside = KeepCopy(prefs, UnreadableKey, text);
    prefs.Flush();
    data_ = std::make_unique<SaveLoadData>();
    eng::LogError("The saved progress could not be read; kept it under \"" + aside +
                  "\" and started a fresh game.");
    return;
  }
  if (problems.empty()) return;
  // The repaired text replaces the original at the next save: keep the
  // original first, so no repair destroys the only copy of the progress.
  const std::string aside = KeepCopy(prefs, RepairedKey, text);
  prefs.Flush();
  for (const std::string& p : problems) eng::LogWarning("Saved progress repaired: " + p);
  eng::LogWarning("The saved progress as it was before the repair is kept under \"" + aside +
                  "\".");
}

void SaveLoadSystem::Save() {
  if (delay_ > 0) {
    needSave_ = true;
    return;
  }
  SaveData();
}

void SaveLoadSystem::SaveData() {
  if (!data_) return;
  eng::Prefs& prefs = eng::Current().prefs();
  prefs.SetString(DataKey, data_->ToJson());
  prefs.Flush();
  needSave_ = false;
  StartCoroutine(Cooldown());
}

eng::Routine SaveLoadSystem::Cooldown() {
  delay_ = saveDelay;
  while (delay_ > 0) {
    co_await eng::NextFrame();
    delay_ -= eng::GameTime().unscaledDeltaTime;
  }
  delay_ = 0;
  if (needSave_) SaveData();
}

void SaveLoadSystem::WritePending() {
  if (needSave_) SaveData();
}

void SaveLoadSystem::OnApplicationPause(bool paused) {
  if (paused) WritePending();
}

void SaveLoadSystem::OnApplicationQuit() {
  WritePending();
}
