#include "app/PrefsCommand.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>

#include "engine/Disk.h"
#include "engine/Prefs.h"

namespace {

// A value typed on the command line: a whole number, a number, else text.
void SetTyped(eng::Prefs& prefs, const std::string& key, const std::string& text) {
  if (!text.empty()) {
    char* end = nullptr;
    errno = 0;
    long long i = std::strtoll(text.c_str(), &end, 10);
    if (*end == '\0' && errno == 0 && i >= INT32_MIN && i <= INT32_MAX) {
      prefs.SetInt(key, static_cast<int>(i));
      return;
    }
    float f = std::strtof(text.c_str(), &end);
    if (*end == '\0' && errno == 0) {
      prefs.SetFloat(key, f);
      return;
    }
  }
  prefs.SetString(key, text);
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& saveDir,
                    std::ostream& out, std::ostream& err) {
  const std::string usage =
      "usage: runner prefs dump | get KEY | set KEY VALUE | reset [--save-dir DIR]";
  if (args.empty()) {
    err << usage << "\n";
    return 2;
  }
  eng::Prefs prefs(eng::RealDisk(), saveDir);
  prefs.Open();
  const std::string& verb = args[0];
  if (verb == "dump" && args.size() == 1) {
    out << prefs.ToJson().dump(2) << "\n";
    return 0;
  }
  if (verb == "get" && args.size() == 2) {
    nlohmann::json all = prefs.ToJson();
    if (!all.contains(args[1])) {
      err << "no value stored under \"" << args[1] << "\"\n";
      return 1;
    }
    const nlohmann::json& v = all[args[1]];
    out << (v.is_string() ? v.get<std::string>() : v.dump()) << "\n";
    return 0;
  }
  if (verb == "set" && args.size() == 3) {
    SetTyped(prefs, args[1], args[2]);
    if (!prefs.Flush()) {
      err << "could not write " << prefs.path() << "\n";
      return 1;
    }
    return 0;
  }
  if (verb == "reset" && args.size() == 1) {
    prefs.DeleteAll();
    if (!prefs.Flush()) {
      err << "could not write " << prefs.path() << "\n";
      return 1;
    }
    return 0;
  }
  err << usage << "\n";
  return 2;
}
