#pragma once
// `runner map --level N FILE.png [--autoplay]`: loads level N as the game
// would (headless, on a scratch save), looks at its objects and writes the
// level's top-down picture; with autoplay the bot plays the level first and
// its route is drawn over it.

#include <ostream>
#include <string>

#include "app/LevelMap.h"

/// Plays (or only loads) the level and gathers what its map shows. Throws
/// std::runtime_error when the level cannot be loaded.
LevelMapData CaptureLevelMap(const std::string& assetsDir, int level, bool autoplay);

/// Writes the map; 0, or 1 with a message on `err`.
int RunMapCommand(const std::string& assetsDir, int level, const std::string& png, bool autoplay,
                  std::ostream& out, std::ostream& err);
