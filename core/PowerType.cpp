/*
 * Turns a PowerType into its name through a table that must keep the enum's order.
 */
#include "core/PowerType.h"

const char* PowerTypeName(PowerType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kPowerTypeCount ? eng::EnumNames<PowerType>::table[i].first : "";
}
