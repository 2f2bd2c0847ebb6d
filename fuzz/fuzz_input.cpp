// Input scripts (--input FILE): any text is read as a script or refused with
// file:line; what is read has frames in order and finite positions.

#include <cmath>
#include <stdexcept>

#include "engine/Input.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<eng::ScriptedPointer> script;
  try {
    script = eng::ParseInputScript(fuzz::Text(data, size), "fuzz.txt");
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0)
      fuzz::Broken(std::string("an error without file:line: ") + e.what());
    return 0;
  }
  std::int64_t last = 0;
  for (const eng::ScriptedPointer& p : script) {
    if (p.frame < last) fuzz::Broken("frames went backwards");
    if (!std::isfinite(p.design.x) || !std::isfinite(p.design.y))
      fuzz::Broken("a position that is not a finite number");
    last = p.frame;
  }
  return 0;
}
