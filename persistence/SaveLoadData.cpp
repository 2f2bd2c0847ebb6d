/*
 * Turns the saved data set into its JSON text and back. FromJson first rejects text that is not an
 * object, then reads each section member by member over the fresh values, and last repairs values
 * out of range. What was replaced or dropped goes into `problems`, which SaveLoadSystem::Load uses
 * to decide whether to keep the original text.
 */
#include "persistence/SaveLoadData.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A whole number a stored int can hold as it stands (an unsigned 64-bit value
// must not wrap into range).
bool FitsInt(const json& x) {
  // The parser stores non-negative whole numbers as unsigned. 4294967297 cast straight to int
  // would come out as 1; compared at 64 bits it is refused. Fractions, and numbers too large for
  // 64 bits, are floats and fail both tests.
  if (x.is_number_unsigned()) return x.get<std::uint64_t>() <= std::uint64_t{INT32_MAX};
  return x.is_number_integer() && x.get<std::int64_t>() >= INT32_MIN &&
         x.get<std::int64_t>() <= INT32_MAX;
}

template <class T>
ordered_json Cell(const StoredValue<T>& v) {
  return ordered_json{{"value", v.value}};
}

// Reads {"value": x} into a cell that still holds its fresh value.
template <class T>
void ReadCell(const json& section, const char* name, StoredValue<T>& cell, const std::string& where,
              std::vector<std::string>& problems) {
  auto it = section.find(name);
  if (it == section.end()) return;  // an older save without it: the fresh value stands
  const json& v = *it;
  bool ok = v.is_object() && v.contains("value");
  if (ok) {
    const json& x = v["value"];
    // The types are kept apart: 1 is not accepted for true, nor true for 1.
    if constexpr (std::is_same_v<T, bool>)
      ok = x.is_boolean();
    else
      ok = FitsInt(x);
    // Written past SetValue on purpose: loading must not trace, notify or ask for a save while the
    // data is half read.
    if (ok) cell.value = x.get<T>();
  }
  if (!ok)
    problems.push_back(where + "." + name + " was not a stored " +
                       (std::is_same_v<T, bool> ? "true/false" : "whole number") +
                       "; kept the fresh value");
}

void ReadList(const json& section, const char* name, std::vector<int>& list,
              const std::string& where, std::vector<std::string>& problems) {
  auto it = section.find(name);
  if (it == section.end()) return;
  if (!it->is_array()) {
    problems.push_back(where + "." + name + " was not a list; kept the fresh value");
    return;
  }
  std::vector<int> read;
  for (const json& x : *it) {
    if (FitsInt(x))
      read.push_back(x.get<int>());
    else
      problems.push_back(where + "." + name +
                         " held a value that is not a whole number; dropped it");
  }
  // Replaces the fresh list whole, even with an empty one: [0, "x", 3] gives [0, 3] and one
  // problem, [] gives an empty list.
  list = std::move(read);
}

// Null means that the fresh values stand; only a section of the wrong type is a problem. The
// pointer leads into `doc` and lives no longer than it.
const json* Section(const json& doc, const char* name, std::vector<std::string>& problems) {
  auto it = doc.find(name);
  if (it == doc.end()) return nullptr;
  if (!it->is_object()) {
    problems.push_back(std::string(name) + " was not an object; kept its fresh values");
    return nullptr;
  }
  return &*it;
}

}  // namespace

std::string SaveLoadData::ToJson() const {
  ordered_json doc;
  // ordered_json keeps the order written here, where plain json would sort the keys by name.
  doc["Game"] = ordered_json{{"Level", Cell(Game.Level)},
                             {"Coins", Cell(Game.Coins)},
                             {"CurrentSkinIndex", Cell(Game.CurrentSkinIndex)},
                             {"UnlockedSkins", Game.UnlockedSkins},
                             {"OpenToUnlockSkins", Game.OpenToUnlockSkins}};
  doc["Settings"] = ordered_json{{"SoundEnabled", Cell(Settings.SoundEnabled)},
                                 {"VibrationEnabled", Cell(Settings.VibrationEnabled)}};
  return doc.dump();
}

bool SaveLoadData::FromJson(const std::string& text, std::vector<std::string>& problems) {
  // With exceptions off, malformed text gives a discarded value instead of a throw. Both refusals
  // come before the first write to a member, so false leaves the data set untouched.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;

  if (const json* game = Section(doc, "Game", problems)) {
    ReadCell(*game, "Level", Game.Level, "Game", problems);
    ReadCell(*game, "Coins", Game.Coins, "Game", problems);
    ReadCell(*game, "CurrentSkinIndex", Game.CurrentSkinIndex, "Game", problems);
    ReadList(*game, "UnlockedSkins", Game.UnlockedSkins, "Game", problems);
    ReadList(*game, "OpenToUnlockSkins", Game.OpenToUnlockSkins, "Game", problems);
  }
  if (const json* settings = Section(doc, "Settings", problems)) {
    ReadCell(*settings, "SoundEnabled", Settings.SoundEnabled, "Settings", problems);
    ReadCell(*settings, "VibrationEnabled", Settings.VibrationEnabled, "Settings", problems);
  }

  // The range checks also run when a section was missing; the fresh values pass them without a
  // report.
  if (Game.Level.value < 1) {
    problems.push_back("Game.Level was " + std::to_string(Game.Level.value) + "; set to 1");
    Game.Level.value = 1;
  }
  if (Game.Coins.value < 0) {
    problems.push_back("Game.Coins was " + std::to_string(Game.Coins.value) + "; set to 0");
    Game.Coins.value = 0;
  }
  auto& owned = Game.UnlockedSkins;
  // Skin 0 goes to the front: [2, 5] becomes [0, 2, 5].
  if (std::find(owned.begin(), owned.end(), 0) == owned.end()) {
    problems.push_back("Game.UnlockedSkins lacked skin 0; added it");
    owned.insert(owned.begin(), 0);
  }
  return true;
}
