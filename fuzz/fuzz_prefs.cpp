// The preferences store (prefs.json): any file content opens without a crash,
// either as a store or set aside; a store that opened is written back in a
// form that opens to the same values.

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Disk.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    eng::SetLogQuiet(true);
    std::string d = fuzz::ScratchDir() + "/save";
    std::filesystem::create_directories(d);
    return d;
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  fuzz::WriteFile(dir + "/prefs.json", fuzz::Text(data, size));

  nlohmann::json loaded;
  {
    eng::Prefs prefs(eng::RealDisk(), dir);
    prefs.Open();
    if (!prefs.setAside().empty()) return 0;  // unreadable: kept aside, a fresh store
    loaded = prefs.ToJson();
    // Write it back: a change undone still writes the whole store.
    prefs.SetInt("fuzz-probe", 1);
    prefs.DeleteKey("fuzz-probe");
    if (!prefs.Flush()) return 0;  // the disk refused; nothing was replaced
  }

  eng::Prefs again(eng::RealDisk(), dir);
  again.Open();
  if (!again.setAside().empty()) fuzz::Broken("the store written back was set aside");
  if (again.ToJson() != loaded)
    fuzz::Broken("the store changed on a second open: " + loaded.dump() + " became " +
                 again.ToJson().dump());
  return 0;
}
