#pragma once
// Reading a JSON asset file (scenes, prefabs, controllers, materials).

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

/// Asset files are regular files of at most this many bytes...
inline constexpr std::size_t kMaxAssetBytes = std::size_t{16} << 20;
/// ...whose JSON nests at most this many objects and lists deep.
inline constexpr int kMaxAssetDepth = 64;

/// Reads the whole file at `path` into `out` in large blocks (a stream copied
/// into a string goes a character at a time, which the game's start pays for in
/// the browser). False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

/// The parsed contents of `file` under `assetsDir`. Throws AssetError naming
/// the file (and the JSON path, where there is one) when it cannot be opened,
/// is not a regular file, is too big, is not valid JSON, nests too deep or
/// holds a number no double can.
nlohmann::json ReadAssetJson(const std::string& assetsDir, const std::string& file);

/// The same checks on text already read; `file` names it in errors.
nlohmann::json ParseAssetJson(const std::string& text, const std::string& file);

}  // namespace eng
