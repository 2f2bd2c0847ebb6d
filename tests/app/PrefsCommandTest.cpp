// `runner prefs ...` on a save folder, as players and QA type it.

#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Disk.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// Calls RunPrefsCommand inside the test process on a temporary folder made for each test, then
// checks its exit status, what it wrote to its two streams and the store file it left behind. The
// fixture's Run gathers the first two into an Outcome, and StoreText reads prefs.json as raw text,
// so a test can show that a refused or failed command left the same bytes. The locking tests hold
// the folder with an open eng::Prefs, in this process or in a forked child, while the command
// tries to write. Across the tests, status 2 marks a refused value and status 1 a store that could
// not be used.
struct Outcome {
  int status;
  std::string out, err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetLogQuiet(true);
    dir_ = test::MakeTempDir("runner-prefs-cmd");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Each call gets fresh streams, so an Outcome holds the messages of that one command. lockWait
  // limits the wait for a folder in use: tests pass 0.2 to see it give up and 30.0 to outlast the
  // other writers.
  Outcome Run(const std::vector<std::string>& args, double lockWait = 2.0) {
    std::ostringstream out, err;
    int status = RunPrefsCommand(args, dir_, out, err, lockWait);
    return {status, out.str(), err.str()};
  }
  // A missing prefs.json reads as "", so a before-and-after comparison means something only once a
  // store has been written.
  std::string StoreText() const {
    std::ifstream in(dir_ + "/prefs.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string dir_;
};

struct RefusedSet {
  const char* what;
  std::string key, value;
  const char* says;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RefusedSet.
void PrintTo(const RefusedSet& c, std::ostream* os) {
  *os << c.what;
}

class PrefsCommandRefusedSet : public PrefsCommandTest,
                               public ::testing::WithParamInterface<RefusedSet> {};

// A value the store could not write back as typed is refused with a clear
// message; the store is left as it was and still loads.
TEST_P(PrefsCommandRefusedSet, IsRefusedAndChangesNothing) {
  // Puts a real store in place first; without it the comparison below could match two empty
  // strings.
  ASSERT_EQ(Run({"set", "ElementProgress", "0.4"}).status, 0);
  const std::string before = StoreText();
  Outcome r = Run({"set", GetParam().key, GetParam().value});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("prefs set refused"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_EQ(StoreText(), before);
  // Equal bytes show that nothing changed; the dump shows that the store can still be read.
  Outcome dump = Run({"dump"});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(nlohmann::json::parse(dump.out), nlohmann::json({{"ElementProgress", 0.4}}));
}

// JSON has no way to write infinity or NaN. 1e39 fits a double but not a float, whose largest
// value is about 3.4e38. The bytes 0xFA and 0xFF occur nowhere in valid UTF-8, so one case spoils
// the value and the other the key.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefsCommandRefusedSet,
    ::testing::Values(
        RefusedSet{"infinity", "ElementProgress", "inf", "not a number the store"},
        RefusedSet{"minus infinity", "ElementProgress", "-Infinity", "not a number the store"},
        RefusedSet{"not a number", "ElementProgress", "nan", "not a number the store"},
        RefusedSet{"beyond float range", "ElementProgress", "1e39", "not a number the store"},
        RefusedSet{"a value not UTF-8", "Nickname", "R\xfa", "UTF-8"},
        RefusedSet{"a key not UTF-8", "Nick\xff", "R", "UTF-8"}),
    test::PrintedName());

TEST_F(PrefsCommandTest, ASaveFolderThatIsAFileIsAnError) {
  const std::string file = dir_ + "/not-a-folder";
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // commands run.
  std::ofstream(file) << "x";
  // Only the first element spells out its type: the list's element type is deduced from it, and
  // the plain braces after it are converted to that type.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dump"}, {"get", "Data"}, {"set", "Level", "3"}, {"reset"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand(args, file, out, err, 0.0), 1) << args[0];
    EXPECT_NE(err.str().find("Not a directory"), std::string::npos) << args[0] << ": " << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(PrefsCommandTest, ReadingABrokenStoreSaysSoAndLeavesItWhereItIs) {
  // Valid JSON up to the point where it is cut off, as a half-written file would be.
  std::ofstream(dir_ + "/prefs.json") << "{\"Data\": ";
  Outcome r = Run({"dump"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read " + dir_ + "/prefs.json: it is not valid JSON"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(StoreText(), "{\"Data\": ");
  // Writing moves it aside first, and says where.
  r = Run({"set", "Level", "2"});
  // A broken store does not make the write fail: the command succeeds and tells on the error
  // stream where the old file went.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("kept it as " + dir_ + "/prefs.json.unreadable-1"), std::string::npos)
      << r.err;
}

// While a game holds the save folder, `prefs set` waits a moment for it, then
// gives up with a clear message and changes nothing.
TEST_F(PrefsCommandTest, SetWaitsForARunningGameThenGivesUpClearly) {
  // Stays open to the end of the test, so the folder is in use during each command below, even
  // though both sides live in one process.
  eng::Prefs game(eng::RealDisk(), dir_);
  game.Open();
  game.SetInt("Level", 4);
  // Level 4 has to be in the file by now: the unchanged text and the final read both depend on it.
  ASSERT_TRUE(game.Flush());
  const std::string before = StoreText();
  Outcome r = Run({"set", "Level", "9"}, 0.2);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("in use by a running game"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(dir_ + "/prefs.lock"), std::string::npos) << r.err;
  EXPECT_EQ(StoreText(), before);
  EXPECT_EQ(Run({"get", "Level"}).out, "4\n");  // reading needs no lock
}

TEST_F(PrefsCommandTest, SetGoesThroughOnceTheGameLetsTheFolderGo) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::Prefs game(eng::RealDisk(), dir_);
    game.Open();
    // Created only after Open, so once the parent sees this file the child already has the folder.
    std::ofstream(dir_ + "/held").close();
    usleep(200000);
    // Leaves without running destructors or the fixture's TearDown, which would delete the folder
    // under the parent. The end of the process is what lets the folder go.
    _exit(0);
  }
  while (!std::filesystem::exists(dir_ + "/held")) usleep(1000);
  // The child holds on for 200000 microseconds, 0.2 s, so a limit of 30.0 leaves ample room on a
  // slow machine.
  Outcome r = Run({"set", "Level", "9"}, 30.0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Run({"get", "Level"}).out, "9\n");
}

// Six `prefs set` loops at once: every store they leave loads, and no value
// set is lost to another writer.
TEST_F(PrefsCommandTest, SetLoopsAtOnceNeverBreakTheStoreNorLoseAValue) {
  // 6 loops of 15 rounds with 2 sets each make 180 writes to the same store.
  const int loops = 6, rounds = 15;
  std::vector<pid_t> pids;
  for (int w = 0; w < loops; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::ostringstream out, err;
      // 20000 copies of the loop's own letter make the store large, so each rewrite takes longer
      // and the writers overlap more.
      const std::string big(20000, static_cast<char>('a' + w));
      int failures = 0;
      for (int i = 1; i <= rounds; ++i) {
        failures += RunPrefsCommand({"set", "k" + std::to_string(w), std::to_string(i)}, dir_, out,
                                    err, 30.0) != 0;
        failures +=
            RunPrefsCommand({"set", "text" + std::to_string(w), big}, dir_, out, err, 30.0) != 0;
      }
      // A gtest failure recorded in the child would not reach the parent, so the result travels in
      // the exit status.
      _exit(failures == 0 ? 0 : 1);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Outcome dump = Run({"dump"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const auto all = nlohmann::json::parse(dump.out);
  // Each loop writes only its own keys, so the last round, 15, must be what remains; a smaller
  // number or a missing key means another writer overwrote it with an older store.
  for (int w = 0; w < loops; ++w) EXPECT_EQ(all["k" + std::to_string(w)], rounds) << w;
  // Any further file would be a leftover of a write, or a store that a command found unreadable
  // and moved aside.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "prefs.json" || name == "prefs.lock") << name;
  }
}

}  // namespace
