// In the window the sounds really reach the audio device: the game is run in a
// virtual display with SDL's disk audio driver, which writes what the device
// would play to a file. Without a sound card the game plays silent, says so
// once and runs on.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace {

bool HaveVirtualDisplay() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct WindowRun {
  int status = -1;
  std::string log;
  std::vector<std::int16_t> played;
};

// 300 frames of the rage run in a window, the audio going where `audioEnv` says.
WindowRun PlayInWindow(const std::string& dir, const std::string& audioEnv) {
  // A real window brings up the desktop's session bus, which keeps a buffer
  // for the life of the process: not the game's leak.
  const std::string cmd =
      "cd " + dir + " && env -u SDL_VIDEODRIVER " +
      "LSAN_OPTIONS=suppressions=" RUNNER_SOURCE_DIR "/tests/support/lsan-suppressions.txt " +
      audioEnv + " timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x1024x24' " + RUNNER_EXE +
      " --frames 300 --save-dir " + dir +
      "/save --input " RUNNER_SOURCE_DIR "/tests/app/scripts/level1-rage.txt >" + dir +
      "/log.txt 2>&1 </dev/null";
  WindowRun r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream log(dir + "/log.txt");
  for (std::string line; std::getline(log, line);) r.log += line + "\n";
  std::ifstream pcm(dir + "/played.raw", std::ios::binary);
  for (std::int16_t s; pcm.read(reinterpret_cast<char*>(&s), sizeof s);) r.played.push_back(s);
  return r;
}

TEST(SoundWindow, TheSoundsReachTheAudioDevice) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "no xvfb-run (scripts/install-deps.sh installs it)";
  const std::string dir = test::MakeTempDir("sound-window");
  const WindowRun r =
      PlayInWindow(dir, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir + "/played.raw");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.log;
  EXPECT_EQ(r.log.find("no audio"), std::string::npos) << r.log;
  // The music and the pick-ups: far from silence.
  int loud = 0;
  for (std::int16_t s : r.played)
    if (s > 4000 || s < -4000) ++loud;
  EXPECT_GT(loud, 1000) << r.played.size() << " samples played";
}

TEST(SoundWindow, WithoutASoundCardTheGamePlaysSilentAndSaysSoOnce) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "no xvfb-run (scripts/install-deps.sh installs it)";
  const std::string dir = test::MakeTempDir("sound-window");
  const WindowRun r = PlayInWindow(dir, "SDL_AUDIODRIVER=nosuchdriver");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.log;
  std::size_t said = 0;
  for (std::size_t at = r.log.find("the game plays silent"); at != std::string::npos;
       at = r.log.find("the game plays silent", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << r.log;
}

}  // namespace
