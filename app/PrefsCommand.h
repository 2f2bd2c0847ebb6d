#pragma once
// `runner prefs dump | get KEY | set KEY VALUE | reset` on a save folder.
// dump and get only read; set and reset take the save folder's lock, waiting
// up to `lockWaitSeconds` for a running game to let it go.

#include <iosfwd>
#include <string>
#include <vector>

/// Returns the exit status; output to `out`, problems to `err`.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& saveDir,
                    std::ostream& out, std::ostream& err, double lockWaitSeconds = 2.0);
