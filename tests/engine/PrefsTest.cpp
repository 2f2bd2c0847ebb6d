#include "engine/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/Disk.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/CaseName.h"
#include "tests/support/FaultDisk.h"
#include "tests/support/MemDisk.h"
#include "tests/support/TestWorld.h"

namespace {

using test::FaultDisk;
using test::MemDisk;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetLogQuiet(true);
    dir_ = test::MakeTempDir("runner-prefs");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string store() const { return dir_ + "/prefs.json"; }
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
  std::ofstream(store()) << broken;
  {
    eng::Prefs p(eng::RealDisk(), dir_);
    p.Open();
    EXPECT_EQ(p.setAside(), dir_ + "/prefs.json.unreadable-1");
    EXPECT_EQ(ReadFile(p.setAside()), broken);
    EXPECT_FALSE(p.HasKey("Data"));
    p.SetInt("x", 1);
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(ReadFile(dir_ + "/prefs.json.unreadable-1"), broken);
  }

  // A second broken file goes beside the first, not over it.
  std::ofstream(store()) << "[1, 2]";
  eng::Prefs q(eng::RealDisk(), dir_);
  q.Open();
  EXPECT_EQ(q.setAside(), dir_ + "/prefs.json.unreadable-2");
}

TEST_F(PrefsTest, RefusedWriteKeepsTheOldFileAndStaysPending) {
  {
    eng::Prefs p(eng::RealDisk(), dir_);
    p.SetInt("Level", 3);
    ASSERT_TRUE(p.Flush());
  }
  const std::string before = ReadFile(store());
  FaultDisk disk(eng::RealDisk());
  eng::Prefs p(disk, dir_);
  p.Open();
  disk.Arm(FaultDisk::Fault::FailFromThen, 1);
  p.SetInt("Level", 4);
  EXPECT_FALSE(p.Flush());
  EXPECT_TRUE(p.dirty());
  EXPECT_EQ(ReadFile(store()), before);
  disk.Arm(FaultDisk::Fault::None, 0);
  EXPECT_TRUE(p.Flush());
  EXPECT_NE(ReadFile(store()).find("4"), std::string::npos);
}

// A disk on which the store is there but cannot be read, as with a file the
// player's account may not read (the tests may run as root, who reads all).
class NoReadDisk : public FaultDisk {
 public:
  using FaultDisk::FaultDisk;
  ReadResult Read(const std::string&, std::string& out, std::size_t, std::string& why) override {
    out.clear();
    why = "Permission denied";
    return ReadResult::Failed;
  }
};

TEST_F(PrefsTest, AStoreThatCannotBeReadIsNeverWrittenOver) {
  std::ofstream(store()) << R"({"Data": "level 12"})";
  NoReadDisk disk(eng::RealDisk());
  eng::Prefs p(disk, dir_);
  p.Open();
  EXPECT_FALSE(p.writable());
  EXPECT_NE(p.notSaving().find(store()), std::string::npos) << p.notSaving();
  EXPECT_NE(p.notSaving().find("Permission denied"), std::string::npos) << p.notSaving();
  EXPECT_EQ(p.setAside(), "");  // not moved either: it is the player's progress
  p.SetString("Data", "level 1");
  EXPECT_FALSE(p.Flush());
  EXPECT_EQ(ReadFile(store()), R"({"Data": "level 12"})");
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_TRUE(entry.path().filename() == "prefs.json" || entry.path().filename() == "prefs.lock")
        << entry.path();
}

TEST_F(PrefsTest, AStoreThatCanBeNeitherReadNorMovedAsideIsNotWrittenOver) {
  std::ofstream(store()) << "{\"Data\": tr";
  FaultDisk disk(eng::RealDisk());
  disk.Arm(FaultDisk::Fault::FailFromThen, 1);  // the move aside fails
  eng::Prefs p(disk, dir_);
  p.Open();
  disk.Arm(FaultDisk::Fault::None, 0);  // the disk would now take a write
  EXPECT_FALSE(p.writable());
  p.SetInt("Level", 1);
  EXPECT_FALSE(p.Flush());
  EXPECT_EQ(ReadFile(store()), "{\"Data\": tr");
}

// The store is read only from a regular file of bounded size: a pipe or a
// device in its place neither hangs the game nor fills its memory; it is
// moved aside like any file that is not a store.
TEST_F(PrefsTest, OnlyARegularFileOfBoundedSizeIsRead) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"a link to an endless device",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"a file past the size limit",
       [](const std::string& p) {
         std::ofstream(p) << "{}";
         std::filesystem::resize_file(p, eng::Prefs::MaxBytes + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    c.make(store());
    // In a child with an alarm, so that a store that hangs fails the test.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(10);
      eng::Prefs p(eng::RealDisk(), dir_);
      p.Open();
      const bool ok = p.setAside() == dir_ + "/prefs.json.unreadable-1" &&
                      p.ToJson() == nlohmann::json::object() && p.writable();
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status))
        << "the store hung or crashed (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Moved as it was: the pipe is still a pipe, the link still a link.
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::symlink_status(store() + ".unreadable-1")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(store())));
  }
}

// Stored numbers that an int or a float cannot hold are kept as they were
// written, as text beside the others, never changed into another number.
struct StoredNumberCase {
  const char* text;  // the member as stored in prefs.json
  bool fits;
  int asInt;  // what GetInt gives when it fits as a whole number
  std::string keptAs;
};

void PrintTo(const StoredNumberCase& c, std::ostream* os) {
  *os << c.text;
}

class PrefsStoredNumber : public ::testing::TestWithParam<StoredNumberCase> {};

TEST_P(PrefsStoredNumber, IsKeptAsItWasOrAsTextAside) {
  const StoredNumberCase& c = GetParam();
  eng::SetLogQuiet(true);
  const std::string dir = test::MakeTempDir("runner-prefs-num");
  std::ofstream(dir + "/prefs.json") << "{\"n\": " << c.text << ", \"Data\": \"kept\"}";
  {
    eng::Prefs p(eng::RealDisk(), dir);
    p.Open();
    EXPECT_EQ(p.setAside(), "");  // the rest of the store is good
    EXPECT_EQ(p.GetString("Data"), "kept");
    if (c.fits) {
      EXPECT_EQ(p.GetInt("n", -7), c.asInt);
      EXPECT_FALSE(p.HasKey("n.unreadable"));
    } else {
      EXPECT_FALSE(p.HasKey("n"));
      EXPECT_EQ(p.GetInt("n", -7), -7);
      EXPECT_EQ(p.GetString("n.unreadable"), c.keptAs);
    }
    p.SetInt("other", 1);
    ASSERT_TRUE(p.Flush());
  }
  const auto written = nlohmann::json::parse(ReadFile(dir + "/prefs.json"));
  for (const auto& member : written) EXPECT_FALSE(member.is_null()) << written.dump();
  if (!c.fits) {
    EXPECT_EQ(written["n.unreadable"], c.keptAs);
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrefsStoredNumber,
    ::testing::Values(StoredNumberCase{"2147483647", true, 2147483647, ""},
                      StoredNumberCase{"-2147483648", true, INT32_MIN, ""},
                      StoredNumberCase{"2147483648", false, 0, "2147483648"},
                      StoredNumberCase{"99999999999", false, 0, "99999999999"},
                      StoredNumberCase{"-99999999999", false, 0, "-99999999999"},
                      StoredNumberCase{"18446744073709551615", false, 0, "18446744073709551615"},
                      StoredNumberCase{"1e300", false, 0, "1e+300"},
                      StoredNumberCase{"-3.5e38", false, 0, "-3.5e+38"},
                      StoredNumberCase{"1e-50", false, 0, "1e-50"}),
    test::PrintedName());

TEST_F(PrefsTest, AStoredFloatAtTheEdgeOfItsRangeReadsBack) {
  std::ofstream(store()) << R"({"f": 3.4e38, "g": -0.0, "h": 1e-40})";
  eng::Prefs p(eng::RealDisk(), dir_);
  p.Open();
  EXPECT_FLOAT_EQ(p.GetFloat("f"), 3.4e38f);
  EXPECT_TRUE(p.HasKey("g"));
  EXPECT_GT(p.GetFloat("h"), 0.0f);  // a tiny float is still a float
}

// Values the store could not write back as they are set are refused, so that
// no save turns into a file the next start cannot read.
TEST_F(PrefsTest, RefusesValuesItCouldNotWriteBack) {
  eng::Prefs p(eng::RealDisk(), dir_);
  p.Open();
  ASSERT_TRUE(p.SetFloat("f", 0.5f));
  EXPECT_FALSE(p.SetFloat("f", std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(p.SetFloat("f", -std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(p.SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(p.SetString("s", "caf\xe9"));             // Latin-1, not UTF-8
  EXPECT_FALSE(p.SetString("s", "\xed\xa0\x80"));        // a UTF-16 surrogate
  EXPECT_FALSE(p.SetString("s", "\xc0\xaf"));            // an overlong form
  EXPECT_FALSE(p.SetInt("\xff", 1));                     // keys are text too
  EXPECT_TRUE(p.SetString("s", "Rú \xf0\x9f\x90\x89"));  // real UTF-8 is kept
  EXPECT_FLOAT_EQ(p.GetFloat("f"), 0.5f);
  ASSERT_TRUE(p.Flush());
  eng::Prefs q(eng::RealDisk(), dir_);
  q.Open();
  EXPECT_EQ(q.setAside(), "");
  EXPECT_FLOAT_EQ(q.GetFloat("f"), 0.5f);
  EXPECT_EQ(q.GetString("s"), "Rú \xf0\x9f\x90\x89");
}

TEST_F(PrefsTest, ReadTextTakesAnyBytesWithoutThrowing) {
  eng::Prefs p(eng::RealDisk(), dir_);
  std::string problem;
  const std::string cases[] = {"",     "\xff\xfe",     "{\"a\":\"\xff\"}",       "[]",
                               "null", "{\"a\":true}", std::string(100000, '['), "{\"a\":1e400}"};
  for (const std::string& c : cases) {
    EXPECT_FALSE(p.ReadText(c, problem)) << c.substr(0, 20);
    EXPECT_EQ(p.ToJson(), nlohmann::json::object());
  }
  EXPECT_TRUE(p.ReadText(R"({"a": 1, "b": "x"})", problem));
  EXPECT_EQ(p.GetInt("a"), 1);
}

// One writer per save folder: a second store on the same folder (a second
// game window) reads it but never writes, and says why.
TEST_F(PrefsTest, ASecondWriterOnTheSameFolderRunsWithoutSaving) {
  eng::Prefs first(eng::RealDisk(), dir_);
  first.Open();
  first.SetInt("Level", 5);
  ASSERT_TRUE(first.Flush());
  {
    eng::Prefs second(eng::RealDisk(), dir_);
    second.Open();
    EXPECT_FALSE(second.writable());
    EXPECT_TRUE(second.lockBusy());
    EXPECT_NE(second.notSaving().find("runs without saving"), std::string::npos);
    EXPECT_EQ(second.GetInt("Level"), 5);  // it still shows the progress
    second.SetInt("Level", 1);
    EXPECT_FALSE(second.Flush());
  }
  EXPECT_EQ(nlohmann::json::parse(ReadFile(store()))["Level"], 5);
  first.SetInt("Level", 6);
  EXPECT_TRUE(first.Flush());
}

TEST_F(PrefsTest, TheLockPassesToTheNextWriterWhenTheFirstEnds) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::Prefs holder(eng::RealDisk(), dir_);
    holder.Open();
    std::ofstream(dir_ + "/held").close();
    usleep(300000);
    _exit(0);
  }
  while (!std::filesystem::exists(dir_ + "/held")) usleep(1000);
  eng::Prefs waiting(eng::RealDisk(), dir_);
  waiting.Open(eng::Prefs::Access::ReadWrite, 20.0);
  EXPECT_TRUE(waiting.writable()) << waiting.notSaving();
  int status = 0;
  waitpid(pid, &status, 0);
}

// The disk layer itself: writers working at once never publish a torn file,
// because no two of them share a file under way.
TEST_F(PrefsTest, WritersAtOnceNeverPublishATornFile) {
  const int writers = 4;
  std::vector<pid_t> pids;
  for (int w = 0; w < writers; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const std::string text(200000, static_cast<char>('a' + w));
      std::string why;
      for (int i = 0; i < 60; ++i) eng::RealDisk().WriteAtomic(store(), text, why);
      _exit(0);
    }
    pids.push_back(pid);
  }
  int torn = 0, reads = 0;
  for (int alive = writers; alive > 0;) {
    std::string text, why;
    if (eng::RealDisk().Read(store(), text, 1 << 20, why) == eng::Disk::ReadResult::Ok) {
      ++reads;
      const bool whole =
          text.size() == 200000 && text.find_first_not_of(text[0]) == std::string::npos;
      torn += !whole;
    }
    int status;
    alive -= waitpid(-1, &status, WNOHANG) > 0;
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(reads, 0);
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
    if (!std::filesystem::exists(store())) continue;  // killed before the first rename
    ASSERT_EQ(check.setAside(), "") << "round " << round << ": the store was broken";
    std::string data = check.GetString("Data");
    EXPECT_TRUE(data == a || data == b) << "round " << round << ": " << data.size() << " bytes";
  }
  // The files under way of the killed writers are cleared by the next writer.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A write goes to a new file that is renamed over the old one: a second name
// for the old file (a hard link) still holds the old text afterwards.
TEST_F(PrefsTest, AWriteNeverChangesTheOldFileInPlace) {
  {
    eng::Prefs p(eng::RealDisk(), dir_);
    p.Open();
    p.SetInt("Level", 4);
    ASSERT_TRUE(p.Flush());
  }
  const std::string old = ReadFile(store());
  std::filesystem::create_hard_link(store(), dir_ + "/old-link");
  eng::Prefs p(eng::RealDisk(), dir_);
  p.Open();
  p.SetInt("Level", 5);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(ReadFile(dir_ + "/old-link"), old);
  EXPECT_NE(ReadFile(store()), old);
}

// The order of the calls of a save: the new file is flushed before it is
// renamed over the store, and the folder is flushed after.
TEST_F(PrefsTest, ASaveFlushesTheFileThenRenamesThenFlushesTheFolder) {
  FaultDisk disk(eng::RealDisk());
  eng::Prefs p(disk, dir_);
  p.Open();
  std::vector<std::string> temps;
  for (int save = 0; save < 2; ++save) {
    disk.calls.clear();
    p.SetInt("Level", save);
    ASSERT_TRUE(p.Flush());
    using Op = FaultDisk::Op;
    std::vector<Op> ops;
    for (const auto& c : disk.calls) ops.push_back(c.op);
    ASSERT_EQ(ops, (std::vector<Op>{Op::Create, Op::Write, Op::Sync, Op::Close, Op::Rename,
                                    Op::SyncFolder}));
    const std::string temp = disk.calls[0].path;
    EXPECT_EQ(disk.calls[1].path, temp);
    EXPECT_EQ(disk.calls[2].path, temp);  // the file flushed is the one renamed
    EXPECT_EQ(disk.calls[4].path, temp);
    EXPECT_EQ(disk.calls[4].to, store());
    EXPECT_EQ(disk.calls[5].path, dir_);
    temps.push_back(temp);
  }
  EXPECT_NE(temps[0], temps[1]);  // every write has a name of its own
  EXPECT_NE(temps[0].find(std::to_string(getpid())), std::string::npos);
}

// Every failure point of a save, tried one at a time: each changing call
// fails once, fails from then on (a full disk), or meets a power cut, with
// each of three kinds of what a cut keeps. Afterwards the store loads, and
// holds either the old progress or the new, never a mix, never nothing; and a
// save that said it was done survives any power cut.
struct SaveFault {
  const char* what;
  FaultDisk::Fault fault;
  MemDisk::Cut cut;
  bool firstSave;  // no store on disk before
};

void PrintTo(const SaveFault& c, std::ostream* os) {
  *os << c.what;
}

class PrefsSaveFaults : public ::testing::TestWithParam<SaveFault> {};

TEST_P(PrefsSaveFaults, LeaveTheOldOrTheNewStoreNeverAMix) {
  const SaveFault& c = GetParam();
  eng::SetLogQuiet(true);
  const std::string dir = "/save";
  const std::string oldData(3000, 'o'), newData(5000, 'n');
  auto seed = [&](MemDisk& mem) {
    if (c.firstSave) return;
    eng::Prefs p(mem, dir);
    p.Open();
    p.SetInt("Level", 5);
    p.SetString("Data", oldData);
    ASSERT_TRUE(p.Flush());
  };
  auto save = [&](eng::Prefs& p) {
    p.SetInt("Level", 6);
    p.SetString("Data", newData);
    return p.Flush();
  };

  int points = 0;
  {
    MemDisk mem;
    seed(mem);
    FaultDisk counter(mem);
    eng::Prefs p(counter, dir);
    p.Open();
    counter.Arm(FaultDisk::Fault::None, 0);
    ASSERT_TRUE(save(p));
    points = counter.changes();
  }
  ASSERT_GE(points, 6);

  // k = points + 1 is a cut just after the save said it was done.
  const int last = c.fault == FaultDisk::Fault::PowerCut ? points + 1 : points;
  for (int k = 1; k <= last; ++k) {
    SCOPED_TRACE("failure at call " + std::to_string(k) + " of " + std::to_string(points));
    MemDisk mem;
    seed(mem);
    FaultDisk disk(mem);
    bool done = false;
    {
      eng::Prefs p(disk, dir);
      p.Open();
      disk.Arm(c.fault, k);
      done = save(p);
      if (c.fault == FaultDisk::Fault::FailOnce) {
        EXPECT_FALSE(done);
        done = p.Flush();  // the disk works again: the next try writes it
        EXPECT_TRUE(done);
      } else if (c.fault == FaultDisk::Fault::FailFromThen) {
        EXPECT_FALSE(done);
        EXPECT_TRUE(p.dirty());  // still pending, not dropped
      }
    }
    mem.PowerCut(c.fault == FaultDisk::Fault::PowerCut ? c.cut : MemDisk::Cut::Nothing);

    eng::Prefs after(mem, dir);
    after.Open();
    EXPECT_EQ(after.setAside(), "") << "the store was broken";
    EXPECT_TRUE(after.writable());
    const int level = after.GetInt("Level", 0);
    const std::string data = after.GetString("Data");
    const bool isOld = c.firstSave ? !mem.Has(dir + "/prefs.json") : level == 5 && data == oldData;
    const bool isNew = level == 6 && data == newData;
    EXPECT_TRUE(isOld || isNew) << "Level " << level << ", Data of " << data.size() << " bytes";
    if (done) {
      EXPECT_TRUE(isNew) << "a finished save was lost";
    }
    for (const std::string& f : mem.Files())
      EXPECT_EQ(f.find(".tmp-"), std::string::npos) << f << " was left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPoint, PrefsSaveFaults,
    ::testing::Values(SaveFault{"a call fails once", FaultDisk::Fault::FailOnce,
                                MemDisk::Cut::Nothing, false},
                      SaveFault{"calls fail from then on", FaultDisk::Fault::FailFromThen,
                                MemDisk::Cut::Nothing, false},
                      SaveFault{"power cut keeping only what was flushed",
                                FaultDisk::Fault::PowerCut, MemDisk::Cut::Unflushed, false},
                      SaveFault{"power cut keeping names but no unflushed data",
                                FaultDisk::Fault::PowerCut, MemDisk::Cut::NamesOnly, false},
                      SaveFault{"crash keeping everything", FaultDisk::Fault::PowerCut,
                                MemDisk::Cut::Nothing, false},
                      SaveFault{"first save, power cut keeping only what was flushed",
                                FaultDisk::Fault::PowerCut, MemDisk::Cut::Unflushed, true},
                      SaveFault{"first save, power cut keeping names only",
                                FaultDisk::Fault::PowerCut, MemDisk::Cut::NamesOnly, true},
                      SaveFault{"first save, calls fail from then on",
                                FaultDisk::Fault::FailFromThen, MemDisk::Cut::Nothing, true}),
    [](const ::testing::TestParamInfo<SaveFault>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// A disk that keeps failing is said once, not every frame, and once more
// when it writes again.
TEST_F(PrefsTest, AFailingDiskIsLoggedOnceAndAgainWhenItRecovers) {
  FaultDisk disk(eng::RealDisk());
  eng::EngineConfig cfg;
  cfg.saveDir = dir_;
  cfg.disk = &disk;
  eng::Engine engine(cfg);
  engine.trace.SetCapture(true);
  disk.Arm(FaultDisk::Fault::FailFromThen, 1);
  engine.prefs().SetInt("Level", 2);
  for (int i = 0; i < 600; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(engine.prefs().dirty());
  disk.Arm(FaultDisk::Fault::None, 0);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(engine.prefs().dirty());
  std::vector<std::string> said;
  for (const std::string& line : engine.trace.lines()) {
    auto j = nlohmann::json::parse(line);
    if (j["kind"] == "log") said.push_back(j["line"]);
  }
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("Could not write preferences to " + store()), std::string::npos);
  EXPECT_NE(said[1].find("written to " + store() + " again"), std::string::npos);
}

}  // namespace
