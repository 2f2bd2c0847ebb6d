#pragma once
// Shared by the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// A folder of our own for the run, in memory where the machine has one.
const std::string& ScratchDir();
/// Writes `text` to `path`, replacing it.
void WriteFile(const std::string& path, const std::string& text);
/// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
/// Stops the run as a crash: a property the game promises does not hold.
[[noreturn]] void Broken(const std::string& what);

}  // namespace fuzz
