// The runner executable as players, testers and bots use it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// Starts the built runner executable through the shell and judges it from outside: by its exit
// status, its two output streams and the files in its save folder. The fixture's Run sends the
// output to files in a temporary folder, waits for the end and returns the lot as a Result. Tests
// of the game itself ask for the trace on standard output, one JSON object a line, and pick from
// it the events whose order or frame matters. Tests of stored data read it back with further runs
// of the prefs command on the same save folder.
struct Result {
  int status;
  std::string out, err;
};

class RunnerExe : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("runner-exe"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A run that hangs (a window opened, a loop that never ends) is stopped after
  // this long and fails the test, rather than holding the whole suite up.
  static constexpr int kTimeLimitSeconds = 90;

  /// Runs the executable; `env` ("-u NAME", "NAME=value") changes its environment.
  Result Run(const std::string& args, const std::string& env = "") {
    // The next Run overwrites both files, so their text is copied into the Result before
    // returning.
    const std::string out = dir_ + "/out.txt", err = dir_ + "/err.txt";
    const std::string limit = std::to_string(kTimeLimitSeconds);
    // timeout stands outermost, asking the run to stop at the limit and killing it 5 s later if it
    // is still there. env comes next, so its changes reach the runner alone, and with an empty env
    // it passes the environment on as it is. Standard input is empty, so nothing can wait for a
    // key.
    std::string cmd = "timeout -k 5 " + limit + " env " + env + " " + std::string(RUNNER_EXE) +
                      " " + args + " >" + out + " 2>" + err + " </dev/null";
    int raw = std::system(cmd.c_str());
    // -1 stands for a shell that did not exit normally; it equals no status a test expects.
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // timeout exits with 124 when it stopped the run, 137 when it had to kill it.
    if (status == 124 || status == 137)
      ADD_FAILURE() << "runner " << args << " did not finish within " << limit
                    << " s and was stopped";
    return {status, Slurp(out), Slurp(err)};
  }
  // A file that cannot be opened gives "", the same as an empty one.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // SetUp makes only the folder above this one, so the first run in a test starts with no save
  // folder at all.
  std::string save() const { return dir_ + "/save"; }
  std::string dir_;
};

// args is pasted into a shell command, so spaces split it into separate arguments; says is a piece
// of the expected message, not the whole.
struct BadArgs {
  const char* args;
  const char* says;
};
void PrintTo(const BadArgs& c, std::ostream* os) {
  *os << c.args;
}

class RunnerBadArgs : public RunnerExe, public ::testing::WithParamInterface<BadArgs> {};

// Status 2 is for a command line the runner will not accept; the tests below expect 1 when the
// command line is fine but the run cannot go on.
TEST_P(RunnerBadArgs, ExitWithStatusTwoAndAClearMessage) {
  Result r = Run(GetParam().args);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
}

// All three variables are cleared because the machine running the tests may have any of them set,
// and a display that is found would open a real window.
TEST_F(RunnerExe, WithoutADisplayAWindowedRunSaysWhatToDoAndStops) {
  // No display, and the player asked for no video driver: SDL would fall back
  // to one that shows nothing, and the game would run unseen for ever.
  Result r =
      Run("--frames 5 --save-dir " + save(), "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("no display found: run it on a desktop, or use --headless"),
            std::string::npos)
      << r.err;
  // Headless needs no display.
  EXPECT_EQ(Run("--headless --frames 5 --save-dir " + save(),
                "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY")
                .status,
            0);
}

// The bare paths are relative to the working directory, so the suite must be started where "tests"
// is a folder and neither "no" nor "nothing.txt" exists. "-5" after --frames must be taken as its
// value, not as another option, and "3x" shows that a number followed by other text is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerBadArgs,
    ::testing::Values(
        BadArgs{"--nope", "unknown option \"--nope\""},
        BadArgs{"--headless --frames", "--frames needs a value"},
        BadArgs{"--frames ten", "--frames needs a whole number"},
        BadArgs{"--frames -5", "--frames needs a whole number"},
        BadArgs{"--level 0", "--level needs a level number of at least 1"},
        BadArgs{"--level 3x", "--level needs a level number"},
        BadArgs{"--ads sometimes", "unknown mode \"sometimes\""},
        BadArgs{"--headless --frames 1 --input tests", "--input: \"tests\" is not a script file"},
        BadArgs{"--headless --frames 1 --input nothing.txt",
                "--input: there is no file \"nothing.txt\""},
        BadArgs{"--headless --frames 1 --assets tests",
                "--assets: \"tests\" is not the game's assets"},
        BadArgs{"--headless --frames 1 --screenshot tests", "--screenshot: \"tests\" is a folder"},
        BadArgs{"--headless --frames 1 --screenshot no/shot.png",
                "--screenshot: there is no folder \"no\""},
        BadArgs{"--headless --frames 1 --trace tests", "--trace: \"tests\" is a folder"},
        BadArgs{"prefs get", "usage: runner prefs"},
        BadArgs{"prefs frobnicate", "usage: runner prefs"}),
    test::PrintedName());

TEST_F(RunnerExe, HelpAndVersion) {
  Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  Result version = Run("--version");
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the very start, so this is a test for the prefix.
  EXPECT_EQ(version.out.rfind("runner ", 0), 0u);
}

TEST_F(RunnerExe, AFreshHeadlessRunStartsLevelOneAndStoresAFreshGame) {
  Result r = Run("--headless --frames 200 --trace - --save-dir " + save());
  ASSERT_EQ(r.status, 0) << r.err;
  // Events, analytics reports and the banner go into one list, so the comparison also fixes their
  // order relative to each other.
  std::vector<std::string> order;
  std::istringstream lines(r.out);
  nlohmann::json last;
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line);
    last = j;
    // Lines of some kinds carry no name; the default keeps them from throwing here.
    std::string name = j.value("name", "");
    // OnProgress is left out, so how often it is sent does not affect the expected list.
    if (j["kind"] == "event" && name != "OnProgress")
      order.push_back(name + (j.contains("payload") ? "(" + j["payload"].dump() + ")" : ""));
    if (j["kind"] == "kit" && j["call"] == "NimboAnalytics.NewProgressionEvent")
      order.push_back("report " + j["args"][0].get<std::string>());
    // The frame is part of the entry, so the banner's timing is checked too: at 60 frames a
    // second, frame 182 is just over 3 s into the run.
    if (j["kind"] == "kit" && j["call"] == "NimboMax.ShowBannerAd")
      order.push_back("banner@" + j["frame"].dump());
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"OnInitComplite", "report Start", "OnLevelStartLoading(1)",
                                      "OnLevelLoaded(1)", "banner@182"}));
  // 200 frames and not one more: the run quits at the end of frame 200, 200/60 s in.
  EXPECT_EQ(last["frame"], 200) << last;
  EXPECT_EQ(last["kind"], "app") << last;
  // The tolerance allows for rounding in the time: 200 / 60 is 3.3333..., which has no exact
  // decimal or binary form.
  EXPECT_NEAR(last["time"].get<double>(), 200.0 / 60.0, 1e-4) << last;
  Result data = Run("prefs get Data --save-dir " + save());
  EXPECT_EQ(data.status, 0);
  // Compared as text, so the order of the keys and the lack of spaces count as well as the values.
  EXPECT_EQ(
      data.out,
      R"({"Game":{"Level":{"value":1},"Coins":{"value":0},"CurrentSkinIndex":{"value":0},"UnlockedSkins":[0],)"
      R"("OpenToUnlockSkins":[1]},"Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}})"
      "\n");
  EXPECT_TRUE(std::filesystem::exists(save() + "/analytics.jsonl"));
}

TEST_F(RunnerExe, TheSameInputGivesTheSameTraceByteForByte) {
  // The finger goes down at x 360 and is at 420 when it lifts, a drag of 60 to the right at an
  // unchanged height.
  std::ofstream(dir_ + "/input.txt") << "# tap, then drag to the right\n"
                                        "30 down 360 900\n40 move 420 900\n50 up 420 900\n";
  Result a = Run("--headless --frames 240 --level 3 --input " + dir_ +
                 "/input.txt --trace - --save-dir " + dir_ + "/a");
  // A save folder of its own: on the first run's folder this one would start from what that run
  // stored, and the traces could differ for that reason alone.
  Result b = Run("--headless --frames 240 --level 3 --input " + dir_ +
                 "/input.txt --trace - --save-dir " + dir_ + "/b");
  ASSERT_EQ(a.status, 0) << a.err;
  // Two empty traces would also be equal, so the first must hold something.
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out.find(R"("name":"OnLevelStartLoading","payload":3)"), std::string::npos);
}

TEST_F(RunnerExe, ARecordedScriptRagesThroughLevelOneToTheFight) {
  Result r = Run("--headless --frames 700 --level 1 --input " RUNNER_SOURCE_DIR
                 "/tests/app/scripts/level1-rage.txt --trace - --save-dir " +
                 save());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> order;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line);
    const std::string name = j.value("name", "");
    // OnLevelEnd is collected but is not in the expected list, so the test also shows that the
    // level has not ended within the 700 frames.
    if (j["kind"] == "moment" || name == "OnPortalPickup" || name == "OnStartFight" ||
        name == "OnLevelEnd")
      order.push_back(name);
  }
  // The second portal is taken in the rage; the rage outlasts the gate, and then
  // the finale and the duel with the enemy waiting past the gate begin.
  EXPECT_EQ(order, (std::vector<std::string>{"OnPortalPickup", "RageStart", "OnPortalPickup",
                                             "HazardSmashed", "OnStartFight", "RageEnd",
                                             "FinaleStart", "DuelStart"}));
}

TEST_F(RunnerExe, ALevelThatFailsToLoadEndsTheRunWithAnError) {
  // Works on a copy, since the level file is about to be spoilt and the other tests read the
  // assets in the source tree.
  const std::string assets = dir_ + "/assets";
  std::filesystem::copy(RUNNER_SOURCE_DIR "/assets", assets,
                        std::filesystem::copy_options::recursive);
  const std::string level = assets + "/scenes/Level01.json";
  std::string text = Slurp(level);
  const std::string good = "\"fogEndDistance\": 150";
  // Stops here if the level no longer holds this exact text; replace would throw on a position of
  // npos.
  ASSERT_NE(text.find(good), std::string::npos);
  // 1e400 is well-formed JSON but beyond a double, whose largest value is about 1.8e308, so the
  // message must be about the range and not the syntax.
  text.replace(text.find(good), good.size(), "\"fogEndDistance\": 1e400");
  std::ofstream(level) << text;
  Result r = Run("--headless --frames 300 --trace - --assets " + assets + " --save-dir " + save());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("scenes/Level01.json: /objects/0/components/0/fogEndDistance: a number out "
                       "of range"),
            std::string::npos)
      << r.err;
  // Loading was announced but never reported as done, so the failure lies between the two events.
  EXPECT_NE(r.out.find(R"("name":"OnLevelStartLoading")"), std::string::npos);
  EXPECT_EQ(r.out.find(R"("name":"OnLevelLoaded")"), std::string::npos);
}

TEST_F(RunnerExe, ABadInputScriptNamesTheLine) {
  // The first line is valid, so the 2 in the message shows that lines are counted from 1 and that
  // the fault is pinned to the right one.
  std::ofstream(dir_ + "/input.txt") << "10 down 1 2\n20 wiggle 3 4\n";
  Result r = Run("--headless --frames 5 --input " + dir_ + "/input.txt --save-dir " + save());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("input.txt:2: unknown event \"wiggle\""), std::string::npos) << r.err;
}

// The option is tried before prefs, after the whole command, and between prefs and its verb; the
// reads that follow show that all three wrote to the same store.
TEST_F(RunnerExe, PrefsCommandsWithTheSaveFolderBeforeOrAfter) {
  EXPECT_EQ(Run("--save-dir " + save() + " prefs set ElementProgress 0.4").status, 0);
  EXPECT_EQ(Run("prefs set Nickname Rú --save-dir " + save()).status, 0);
  EXPECT_EQ(Run("prefs --save-dir " + save() + " set AH_GA_Level 5").status, 0);
  // Must come back as typed, not with the digits that widening a float would add, such as
  // 0.4000000059.
  EXPECT_EQ(Run("prefs get ElementProgress --save-dir " + save()).out, "0.4\n");
  EXPECT_EQ(Run("prefs get Nickname --save-dir " + save()).out, "Rú\n");
  EXPECT_EQ(Run("--save-dir " + save() + " prefs get AH_GA_Level").out, "5\n");
  Result missing = Run("prefs get Nothing --save-dir " + save());
  EXPECT_EQ(missing.status, 1);
  Result dump = Run("prefs dump --save-dir " + save());
  auto all = nlohmann::json::parse(dump.out);
  // Equal to the number 5, not the text "5": a whole number typed on the command line is stored as
  // a number.
  EXPECT_EQ(all["AH_GA_Level"], 5);
  EXPECT_EQ(Run("prefs reset --save-dir " + save()).status, 0);
  // After a reset, dump still prints valid JSON, an empty object, rather than nothing.
  EXPECT_EQ(nlohmann::json::parse(Run("prefs dump --save-dir " + save()).out),
            nlohmann::json::object());
}

TEST_F(RunnerExe, TheGameReadsWhatPrefsSet) {
  Run("prefs set AH_GA_Level 9 --save-dir " + save());
  Result r = Run("--headless --frames 5 --trace - --save-dir " + save());
  // No --level is given, so the 9 in the analytics call can only come from the store; it was set
  // as a number and is passed on as text.
  EXPECT_NE(r.out.find(R"("args":["Start","9","",-1])"), std::string::npos) << r.out;
}

}  // namespace
