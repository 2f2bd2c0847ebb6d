// The saved-data text (the "Data" key): any text loads or is refused without a
// crash, and what loads is written back in a form that loads the same again
// with nothing left to repair.

#include "fuzz/FuzzSupport.h"
#include "persistence/SaveLoadData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SaveLoadData first;
  std::vector<std::string> problems;
  if (!first.FromJson(fuzz::Text(data, size), problems)) return 0;
  const std::string written = first.ToJson();
  SaveLoadData second;
  std::vector<std::string> again;
  if (!second.FromJson(written, again)) fuzz::Broken("the written data does not load: " + written);
  if (!again.empty()) fuzz::Broken("the written data needs repair: " + again.front());
  if (second.ToJson() != written) fuzz::Broken("the data changed on a second load: " + written);
  return 0;
}
