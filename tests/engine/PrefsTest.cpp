#include "engine/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Disk.h"
#include "tests/support/TestWorld.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("runner-prefs"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(PrefsTest, KeepsTypesAndDefaultsAcrossReopen) {
  {
    eng::Prefs p(eng::RealDisk(), dir_);
    p.Open();
    p.SetInt("i", 7);
    p.SetFloat("f", 0.2f);
    p.SetString("s", "{\"a\":1}");
    ASSERT_TRUE(p.Flush());
  }
  eng::Prefs p(eng::RealDisk(), dir_);
  p.Open();
  EXPECT_EQ(p.GetInt("i"), 7);
  EXPECT_FLOAT_EQ(p.GetFloat("f"), 0.2f);
  EXPECT_EQ(p.GetString("s"), "{\"a\":1}");
  EXPECT_EQ(p.GetInt("f", -1), -1);  // a float is not an int
  EXPECT_EQ(p.GetString("missing", "dflt"), "dflt");
  EXPECT_NE(ReadFile(p.path()).find("\"f\": 0.2"),
            std::string::npos);  // written as the player typed it
}

TEST_F(PrefsTest, UnreadableStoreIsKeptAsideNeverOverwritten) {
  const std::string broken = "{\"Data\": \"half a wri";
  std::ofstream(dir_ + "/prefs.json") << broken;
  eng::Prefs p(eng::RealDisk(), dir_);
  p.Open();
  EXPECT_EQ(p.setAside(), dir_ + "/prefs.json.unreadable-1");
  EXPECT_EQ(ReadFile(p.setAside()), broken);
  EXPECT_FALSE(p.HasKey("Data"));
  p.SetInt("x", 1);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(ReadFile(dir_ + "/prefs.json.unreadable-1"), broken);

  // A second broken file goes beside the first, not over it.
  std::ofstream(dir_ + "/prefs.json") << "[1, 2]";
  eng::Prefs q(eng::RealDisk(), dir_);
  q.Open();
  EXPECT_EQ(q.setAside(), dir_ + "/prefs.json.unreadable-2");
}

// A disk that refuses writes, to see that a refused write changes nothing.
class RefusingDisk : public eng::Disk {
 public:
  bool refuse = true;
  bool Read(const std::string& p, std::string& out) override {
    return eng::RealDisk().Read(p, out);
  }
  bool WriteAtomic(const std::string& p, const std::string& d) override {
    return !refuse && eng::RealDisk().WriteAtomic(p, d);
  }
  bool Rename(const std::string& a, const std::string& b) override {
    return eng::RealDisk().Rename(a, b);
  }
  bool Exists(const std::string& p) override { return eng::RealDisk().Exists(p); }
  bool MakeDirs(const std::string& p) override { return eng::RealDisk().MakeDirs(p); }
};

TEST_F(PrefsTest, RefusedWriteKeepsTheOldFileAndStaysPending) {
  {
    eng::Prefs p(eng::RealDisk(), dir_);
    p.SetInt("Level", 3);
    ASSERT_TRUE(p.Flush());
  }
  const std::string before = ReadFile(dir_ + "/prefs.json");
  RefusingDisk disk;
  eng::Prefs p(disk, dir_);
  p.Open();
  p.SetInt("Level", 4);
  EXPECT_FALSE(p.Flush());
  EXPECT_TRUE(p.dirty());
  EXPECT_EQ(ReadFile(dir_ + "/prefs.json"), before);
  disk.refuse = false;
  EXPECT_TRUE(p.Flush());
  EXPECT_NE(ReadFile(dir_ + "/prefs.json").find("4"), std::string::npos);
}

// Kills a child process many times while it rewrites the store in a loop: the
// store is always the old or the new text, never broken or empty.
TEST_F(PrefsTest, SurvivesBeingKilledInTheMiddleOfAWrite) {
  const std::string a(20000, 'a'), b(20000, 'b');
  for (int round = 0; round < 25; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::Prefs p(eng::RealDisk(), dir_);
      for (int i = 0;; ++i) {
        p.SetString("Data", i % 2 ? a : b);
        p.SetInt("n", i);
        p.Flush();
      }
    }
    usleep(static_cast<useconds_t>(2000 + round * 700));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    eng::Prefs check(eng::RealDisk(), dir_);
    check.Open();
    if (!std::filesystem::exists(dir_ + "/prefs.json")) continue;  // killed before the first rename
    ASSERT_EQ(check.setAside(), "") << "round " << round << ": the store was broken";
    std::string data = check.GetString("Data");
    EXPECT_TRUE(data == a || data == b) << "round " << round << ": " << data.size() << " bytes";
  }
}

}  // namespace
