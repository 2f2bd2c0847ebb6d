// The ordinary levels and their shared prefabs are what scripts/make_levels.py
// writes: run again into a scratch folder, it gives every shipped file byte for
// byte (so the script is deterministic and no file drifted from its table).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestWorld.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LevelScript, RunAgainItWritesTheShippedLevelsAndPrefabs) {
  namespace fs = std::filesystem;
  const fs::path source = RUNNER_SOURCE_DIR;
  const fs::path out = test::MakeTempDir("make-levels");
  const std::string cmd = "timeout 120 python3 " + (source / "scripts/make_levels.py").string() +
                          " --out " + out.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), out);
    SCOPED_TRACE(rel.string());
    ASSERT_TRUE(fs::exists(source / rel));
    EXPECT_EQ(Slurp(e.path()), Slurp(source / rel));
  }
  // The eight ordinary levels are among them.
  for (const char* level : {"01", "02", "03", "04", "06", "07", "08", "09"})
    EXPECT_TRUE(fs::exists(out / "assets/scenes" / (std::string("Level") + level + ".json")))
        << level;
  fs::remove_all(out);
}

}  // namespace
