#pragma once
// `runner check`: loads every asset file the game reads (the build list, the
// boot scene, the levels, every prefab, animator controller and material)
// through the game's own loaders and reports each broken file.

#include <ostream>
#include <string>

/// Prints one line per broken file ("FILE: /json/path: problem") to `err` and
/// returns 1, or a one-line summary to `out` and returns 0.
int RunCheckCommand(const std::string& assetsDir, std::ostream& out, std::ostream& err);
