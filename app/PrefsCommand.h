#pragma once
// `runner prefs dump | get KEY | set KEY VALUE | reset` on a save folder.

#include <iosfwd>
#include <string>
#include <vector>

/// Returns the exit status; output to `out`, problems to `err`.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& saveDir,
                    std::ostream& out, std::ostream& err);
