#include "core/PowerType.h"

#include "engine/Registry.h"

namespace {
constexpr const char* kNames[kPowerTypeCount] = {"Fire",      "Water", "Rock", "Wind",  "Cloud",
                                                 "Lightning", "Note",  "Bug",  "Snake", "Heart"};
}

const char* PowerTypeName(PowerType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < kPowerTypeCount ? kNames[i] : "";
}
