#pragma once
// The readable name of a C++ type ("GameC"), for debug lines.

#include <string>
#include <typeinfo>

std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return DemangledName(typeid(T));
}
