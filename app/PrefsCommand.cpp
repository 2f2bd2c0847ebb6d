/*
 * Runs one dump, get, set or reset on the values in a save folder. The words are checked first,
 * then the store is opened for reading or for writing, and a store that cannot serve the request
 * ends the run there. A set or reset counts as done only once Flush has succeeded. Status 2 means
 * refused input, 1 a failure or a missing key, and 0 success.
 */
#include "app/PrefsCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/Disk.h"
#include "engine/Prefs.h"

namespace {

// A value typed on the command line: a whole number, a number, else text.
// False, with the reason, for a value the store would not keep as typed.
bool SetTyped(eng::Prefs& prefs, const std::string& key, const std::string& text,
              std::string& why) {
  if (!eng::IsUtf8(key) || !eng::IsUtf8(text)) {
    why = "the key and the value must be UTF-8 text";
    return false;
  }
  // The first type that takes the whole text wins: "12" becomes an int, "1.5" stops the integer
  // parse at the dot and becomes a float, "3000000000" is past INT32_MAX and becomes a float too,
  // and "12px" stays text. An empty value must skip both parsers, because its end pointer is
  // already at the terminator and it would be stored as 0.
  if (!text.empty()) {
    char* end = nullptr;
    errno = 0;
    long long i = std::strtoll(text.c_str(), &end, 10);
    if (*end == '\0' && errno == 0 && i >= INT32_MIN && i <= INT32_MAX)
      return prefs.SetInt(key, static_cast<int>(i));
    errno = 0;
    float f = std::strtof(text.c_str(), &end);
    if (*end == '\0') {
      // "inf" and "nan" parse to the end but are not finite, and "1e99" overflows; such values are
      // refused here instead of falling through to be stored as text.
      if (!std::isfinite(f) || errno == ERANGE) {
        why = "\"" + text + "\" is not a number the store can hold (it keeps finite numbers " +
              "within float range)";
        return false;
      }
      return prefs.SetFloat(key, f);
    }
  }
  return prefs.SetString(key, text);
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& saveDir,
                    std::ostream& out, std::ostream& err, double lockWaitSeconds) {
  const std::string usage =
      "usage: runner prefs dump | get KEY | set KEY VALUE | reset [--save-dir DIR]";
  const std::string verb = args.empty() ? "" : args[0];
  // The counts include the verb itself, so "get" needs two words and "set" three; extra words are
  // refused, not ignored.
  const bool reads = (verb == "dump" && args.size() == 1) || (verb == "get" && args.size() == 2);
  const bool writes = (verb == "set" && args.size() == 3) || (verb == "reset" && args.size() == 1);
  if (!reads && !writes) {
    err << usage << "\n";
    return 2;
  }
  eng::Prefs prefs(eng::RealDisk(), saveDir);
  prefs.Open(reads ? eng::Prefs::Access::ReadOnly : eng::Prefs::Access::ReadWrite, lockWaitSeconds);
  if (reads && !prefs.unreadable().empty()) {
    err << "runner: cannot read " << prefs.path() << ": " << prefs.unreadable() << "\n";
    return 1;
  }
  if (writes && !prefs.writable()) {
    if (prefs.lockBusy())
      err << "runner: the save folder " << saveDir << " is in use by a running game (its lock "
          << prefs.lockPath() << " stayed held for " << lockWaitSeconds
          << " s); close the game and try again. Nothing was changed.\n";
    else if (!prefs.unreadable().empty())
      err << "runner: cannot read " << prefs.path() << ": " << prefs.unreadable()
          << "; nothing was changed, so that it is not written over.\n";
    else
      err << "runner: " << prefs.notSaving() << " Nothing was changed.\n";
    return 1;
  }
  if (!prefs.setAside().empty())
    err << "runner: " << prefs.path() << " could not be read (" << prefs.unreadable()
        << "); kept it as " << prefs.setAside() << "\n";

  if (verb == "dump") {
    out << prefs.ToJson().dump(2) << "\n";
    return 0;
  }
  if (verb == "get") {
    nlohmann::json all = prefs.ToJson();
    if (!all.contains(args[1])) {
      err << "no value stored under \"" << args[1] << "\"\n";
      return 1;
    }
    const nlohmann::json& v = all[args[1]];
    // A string is printed bare, without the quotes and escapes dump() would add; other values
    // print as JSON.
    out << (v.is_string() ? v.get<std::string>() : v.dump()) << "\n";
    return 0;
  }
  if (verb == "set") {
    std::string why;
    if (!SetTyped(prefs, args[1], args[2], why)) {
      err << "runner: prefs set refused: " << why << "\n";
      return 2;
    }
  } else {
    prefs.DeleteAll();
  }
  if (!prefs.Flush()) {
    err << "runner: could not write " << prefs.path() << "\n";
    return 1;
  }
  return 0;
}
