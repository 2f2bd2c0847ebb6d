// The game on a save folder it may not write: it plays, says so, and leaves
// the player's store as it found it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Disk.h"
#include "engine/Prefs.h"
#include "tests/support/TestWorld.h"

namespace {

// Holds a save folder with an eng::Prefs in the test process while the runner executable starts on
// the same folder as a second process. The run must end normally, say on its error stream that it
// does not save, and leave prefs.json byte for byte as the first game wrote it.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(RunnerSaveFolder, ASecondGameOnTheFolderPlaysWithoutSavingAndSaysSo) {
  const std::string dir = test::MakeTempDir("runner-exe-lock");
  const std::string save = dir + "/save";
  // Must live until the runner has finished, since its hold on the folder is what the second game
  // runs into.
  eng::Prefs firstGame(eng::RealDisk(), save);
  firstGame.Open();
  firstGame.SetString("Data", R"({"Game":{"Level":{"value":3}}})");
  ASSERT_TRUE(firstGame.Flush());
  const std::string before = Slurp(save + "/prefs.json");

  // Level 5 differs from the stored 3, so a save by the second game would show in the file.
  const std::string cmd = "timeout 60 " + std::string(RUNNER_EXE) +
                          " --headless --frames 30 --level 5 --save-dir " + save + " >" + dir +
                          "/out.txt 2>" + dir + "/err.txt </dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const std::string err = Slurp(dir + "/err.txt");
  EXPECT_NE(err.find("Another game is using the save folder " + save), std::string::npos) << err;
  EXPECT_NE(err.find("runs without saving"), std::string::npos) << err;
  EXPECT_EQ(Slurp(save + "/prefs.json"), before);
  std::filesystem::remove_all(dir);
}

}  // namespace
