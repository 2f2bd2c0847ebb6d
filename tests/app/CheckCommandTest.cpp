// `runner check`: every asset file the game reads, loaded by the game's own
// loaders; a clean folder gets a one-line summary, a broken one a line per
// broken file naming the file and the JSON path of the fault.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/TestWorld.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Result RunCheck(const std::string& args) {
  const std::string dir = test::MakeTempDir("runner-check-test");
  const std::string cmd = "timeout -k 5 60 " + std::string(RUNNER_EXE) + " check " + args + " >" +
                          dir + "/out 2>" + dir + "/err </dev/null";
  const int raw = std::system(cmd.c_str());
  Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir + "/out"), Slurp(dir + "/err")};
  std::filesystem::remove_all(dir);
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kBroken = std::string(RUNNER_SOURCE_DIR) + "/tests/app/fixtures/broken-assets";

TEST(CheckCommand, TheShippedAssetsAreCleanAndCounted) {
  const Result r = RunCheck("--assets " RUNNER_SOURCE_DIR "/assets");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(lines[0].rfind("assets ok: 1 boot scene, 10 levels, ", 0), 0u) << lines[0];
}

TEST(CheckCommand, ABrokenCopyIsReportedFileByFileWithTheJsonPath) {
  const Result r = RunCheck("--assets " + kBroken);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const auto lines = Lines(r.err);
  struct Fault {
    const char* at;  // "FILE: /json/path"
    const char* says;
  };
  const Fault faults[] = {
      // A bad enum value in a prefab, met again by the level that places it.
      {"prefabs/track/WaterPowerUp.json: /object/components/0/powerType",
       "unknown value \"Plasma\""},
      {"scenes/Level01.json: places a broken prefab: prefabs/track/WaterPowerUp.json: "
       "/object/components/0/powerType",
       "Plasma"},
      // An unknown field in a prefab override.
      {"scenes/Level02.json: /objects/0/overrides/0/fields/colour", "has no field \"colour\""},
      // A reference to an id nothing has.
      {"scenes/Level03.json: /objects/0/components/0/endPosition",
       "no object has the id \"demon-end\""},
      {"animators/Blink.json: /layers/0/transitions/0/to", "no state is named \"Blinking\""},
      {"materials/Glossy.json: /shader", "unknown value \"Glossy\""},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.at);
    int found = 0;
    for (const std::string& line : lines)
      if (line.rfind(std::string(f.at) + ": ", 0) == 0) {
        ++found;
        EXPECT_NE(line.find(f.says), std::string::npos) << line;
      }
    EXPECT_EQ(found, 1) << r.err;
  }
  // The clean files of the copy are not named, and nothing else is said.
  for (const char* clean :
       {"scenes/Boot.json", "prefabs/track/FinishGate.json", "materials/Rail.json", "build.json"})
    for (const std::string& line : lines) EXPECT_NE(line.rfind(clean, 0), 0u) << line;
  ASSERT_EQ(lines.size(), std::size(faults) + 1) << r.err;
  EXPECT_EQ(lines.back(), "runner check: 6 broken files of 10");
}

TEST(CheckCommand, AMissingLevelAndABrokenBuildListAreNamed) {
  // A copy whose build list names a level that is not there, and one whose list is not a list.
  const std::string dir = test::MakeTempDir("runner-check-copy");
  std::filesystem::copy(kBroken, dir, std::filesystem::copy_options::recursive);
  {
    std::ofstream(dir + "/build.json") << R"({"scenes": ["scenes/Boot.json", "scenes/Gone.json"]})";
  }
  Result r = RunCheck("--assets " + dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("scenes/Gone.json: /: cannot open the file\n"), std::string::npos) << r.err;
  { std::ofstream(dir + "/build.json") << R"({"scenes": "scenes/Boot.json"})"; }
  r = RunCheck("--assets " + dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("build.json: /scenes: expected", 0), 0u) << r.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
