#pragma once
// The ten elements. Their upper-case names form the technique names shown over
// the runner.

#include <cstdint>
#include <string>

#include "engine/Registry.h"

enum class PowerType : std::int32_t {
  Fire = 0,
  Water = 1,
  Rock = 2,
  Wind = 3,
  Cloud = 4,
  Lightning = 5,
  Note = 6,
  Bug = 7,
  Snake = 8,
  Heart = 9,
};

constexpr int kPowerTypeCount = 10;

/// "Fire", "Water", ...; "" for a value outside the ten.
const char* PowerTypeName(PowerType type);

/// Scene files may name an element ("Water") or give its number (1).
template <>
struct eng::EnumNames<PowerType> {
  static constexpr std::pair<const char*, PowerType> table[] = {
      {"Fire", PowerType::Fire},  {"Water", PowerType::Water}, {"Rock", PowerType::Rock},
      {"Wind", PowerType::Wind},  {"Cloud", PowerType::Cloud}, {"Lightning", PowerType::Lightning},
      {"Note", PowerType::Note},  {"Bug", PowerType::Bug},     {"Snake", PowerType::Snake},
      {"Heart", PowerType::Heart}};
};
