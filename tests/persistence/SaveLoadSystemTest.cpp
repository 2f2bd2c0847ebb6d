// Throttled writing of the saved data, and loading it when the game starts.

#include "persistence/SaveLoadSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "persistence/SLS.h"
#include "persistence/SLSController.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// The smallest scene that saves: the save system with one second between throttled writes, and the
// skin controller. The frame counts in the tests rest on this delay at 60 frames a second.
const char* kBoot = R"({"objects": [{"name": "Save", "components": [
    {"type": "SaveLoadSystem", "saveDelay": 1.0}, {"type": "SLSController"}]}]})";

class SaveLoadSystemTest : public ::testing::Test {
 protected:
  // Boots the game on the given stored text and extra keys. With no arguments nothing is seeded,
  // so the game meets the folder just as the test left it. SetUp has to have made the folder
  // first.
  void Start(const std::string& storedData = "",
             const std::vector<std::pair<std::string, std::string>>& others = {}) {
    if (!storedData.empty() || !others.empty()) {
      // The block closes this store before the world opens the same folder. While another writable
      // store is open there, the world's own store would not be writable.
      eng::Prefs seed(eng::RealDisk(), save_);
      seed.Open();
      if (!storedData.empty()) seed.SetString("Data", storedData);
      for (const auto& kv : others) seed.SetString(kv.first, kv.second);
      ASSERT_TRUE(seed.Flush());
    }
    world_ = std::make_unique<test::TestWorld>(std::vector<std::string>{kBoot}, save_);
    world_->Boot();
  }
  /// The game ends without saving and starts again on what the store holds.
  void Restart() {
    const std::string next = test::MakeTempDir("runner-sls");
    // The copy comes before the reset because the world deletes its folder when it goes. It also
    // fixes the state of the store at this moment, so nothing written during the shutdown reaches
    // the next start.
    std::filesystem::copy_file(save_ + "/prefs.json", next + "/prefs.json");
    world_.reset();
    save_ = next;
    world_ = std::make_unique<test::TestWorld>(std::vector<std::string>{kBoot}, save_);
    world_->Boot();
  }
  void SetUp() override { save_ = test::MakeTempDir("runner-sls"); }
  void TearDown() override { world_.reset(); }  // the world removes the save folder

  /// What the store on disk holds under "Data" now.
  std::string OnDisk(const std::string& key = "Data") {
    // A new store for each look reads what has really reached the disk, not what the running game
    // holds in memory. Read-only access lets it look while the game has the folder open.
    eng::Prefs p(eng::RealDisk(), save_);
    p.Open(eng::Prefs::Access::ReadOnly);
    return p.GetString(key);
  }
  // Counts the recorded sets of the progress itself; sets of other keys, such as the copies of bad
  // texts, are left out. Each comparison adds 0 or 1.
  int Writes() {
    int n = 0;
    for (auto& line : world_->TraceOf("prefs")) n += line["op"] == "set" && line["key"] == "Data";
    return n;
  }
  std::string save_;
  std::unique_ptr<test::TestWorld> world_;
};

// The first change, 10, is written at once and starts the cooldown. 20 and 30 fall inside it and
// only leave a save pending, so the second write carries 30 and 20 is never written.
TEST_F(SaveLoadSystemTest, ABurstWritesOnceAtOnceAndOnceWhenTheCooldownEnds) {
  Start();
  auto& coins = SLS::Data().Game.Coins;
  std::vector<int> heard;
  coins.OnValueChanged.Add([&](int v) { heard.push_back(v); });
  coins.SetValue(10);
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":10})"), std::string::npos);
  coins.SetValue(20);
  coins.SetValue(30);
  EXPECT_EQ(heard, (std::vector<int>{10, 20, 30}));  // everyone hears every change at once
  EXPECT_EQ(Writes(), 1);
  EXPECT_TRUE(SaveLoadSystem::Instance()->needSave());
  // 59 frames are just short of the one second delay. The two that follow make 61, one more than
  // needed, so rounding of the frame times cannot decide the result.
  world_->Frames(59);
  EXPECT_EQ(Writes(), 1);
  world_->Frames(2);
  EXPECT_EQ(Writes(), 2);
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":30})"), std::string::npos);
}

TEST_F(SaveLoadSystemTest, SettingTheSameValueWritesAndTellsNothing) {
  Start();
  int heard = 0;
  SLS::Data().Game.Level.OnValueChanged.Add([&](int) { ++heard; });
  // A fresh game is already at level 1, so this is no change.
  SLS::Data().Game.Level.SetValue(1);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(Writes(), 0);
}

TEST_F(SaveLoadSystemTest, SaveDuringACooldownWritesAtOnce) {
  Start();
  SLS::Data().Game.Coins.SetValue(1);
  world_->Frames(10);
  SLS::Data().Game.Coins.SetValue(2);  // throttled
  EXPECT_EQ(Writes(), 1);
  SLS::Save();
  EXPECT_EQ(Writes(), 2);
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":2})"), std::string::npos);
  EXPECT_FALSE(SaveLoadSystem::Instance()->needSave());
  // Ten frames had brought the delay down to about 0.83 s. A value above 0.9 shows that the direct
  // save started a full cooldown again.
  EXPECT_GT(SaveLoadSystem::Instance()->delay(), 0.9f);
}

TEST_F(SaveLoadSystemTest, APausedGameDoesNotHoldWritesBack) {
  Start();
  SLS::Data().Game.Coins.SetValue(1);
  SLS::Data().Game.Coins.SetValue(2);
  // With the time scale at 0, scaled time stands still. The cooldown has to run on unscaled time,
  // or the pending 2 would wait as long as the shop is open.
  eng::GameTime().timeScale = 0;  // the shop is open
  world_->Frames(61);
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":2})"), std::string::npos);
}

TEST_F(SaveLoadSystemTest, PendingWritesReachTheDiskOnPauseAndOnQuit) {
  Start();
  SLS::Data().Game.Coins.SetValue(1);
  // This change is inside the cooldown of the first, so it is still pending when the pause arrives
  // and has to be written by it.
  SLS::Data().Game.Coins.SetValue(2);
  world_->engine().ApplicationPause(true);
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":2})"), std::string::npos);
  SLS::Data().Game.Coins.SetValue(3);
  world_->engine().ApplicationQuit();
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":3})"), std::string::npos);
}

TEST_F(SaveLoadSystemTest, LoadsTheStoredProgressBeforeAnyoneStarts) {
  // Read straight after the boot, with no frame run in between. The text has no OpenToUnlockSkins,
  // so that list takes its fresh value.
  Start(R"({"Game":{"Level":{"value":6},"Coins":{"value":75},"UnlockedSkins":[0,1]}})");
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 6);
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 75);
  EXPECT_EQ(SLS::Data().Game.OpenToUnlockSkins, std::vector<int>{1});
}

TEST_F(SaveLoadSystemTest, UnreadableProgressIsKeptAsideAndAFreshGameStarts) {
  const std::string broken = R"({"Game":{"Level":{"value":9)";
  Start(broken);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
  // This asks the game's own store; the check after the save reads the disk through a new one.
  EXPECT_EQ(world_->engine().prefs().GetString("Data.unreadable"), broken);
  SLS::Save();
  eng::Prefs p(eng::RealDisk(), save_);
  p.Open();
  EXPECT_EQ(p.GetString("Data.unreadable"), broken);  // still there after the first write
}

// A text that loads only after a repair is kept as it was before the repaired
// form is first written: level 12 written as "12" is not lost to level 1.
class SaveLoadSystemRepair : public SaveLoadSystemTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveLoadSystemRepair, KeepsTheOriginalTextBeforeTheRepairIsWritten) {
  const std::string original = GetParam();
  Start(original);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
  EXPECT_EQ(OnDisk(SaveLoadSystem::RepairedKey), original);  // on disk before any save
  SLS::Data().Game.Coins.SetValue(5);                        // a save of the repaired data
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":5})"), std::string::npos);
  EXPECT_EQ(OnDisk(SaveLoadSystem::RepairedKey), original);
}

// Four ways for a level to be unusable: a string, a number with a fraction part, one beyond 32
// bits, and one below 1. Each text is complete JSON, so it is loaded with a repair and not
// refused.
INSTANTIATE_TEST_SUITE_P(Texts, SaveLoadSystemRepair,
                         ::testing::Values(R"({"Game":{"Level":{"value":"12"}}})",
                                           R"({"Game":{"Level":{"value":12.0}}})",
                                           R"({"Game":{"Level":{"value":99999999999}}})",
                                           R"({"Game":{"Level":{"value":-12}}})"),
                         [](const auto& info) { return test::CaseName(info.param); });

// A second bad text goes to a key of its own: the first one's copy stays.
struct SecondBadText {
  const char* key;   // where the first bad text was kept
  const char* text;  // the second bad text
};

void PrintTo(const SecondBadText& c, std::ostream* os) {
  *os << c.key;
}

class SaveLoadSystemSecondBadText : public SaveLoadSystemTest,
                                    public ::testing::WithParamInterface<SecondBadText> {};

TEST_P(SaveLoadSystemSecondBadText, DoesNotOverwriteTheFirstCopy) {
  const std::string key = GetParam().key, first = "the first player's text";
  // The key already holds another text, as if an earlier start had put it there. The new bad text
  // has to go to the same key with ".2" added.
  Start(GetParam().text, {{key, first}});
  SLS::Save();
  EXPECT_EQ(OnDisk(key), first);
  EXPECT_EQ(OnDisk(key + ".2"), GetParam().text);
}

// The first text is cut off and so unreadable; the second is whole but has a level of the wrong
// type and so is repaired. Each kind has its own key, and both must number their copies.
INSTANTIATE_TEST_SUITE_P(
    Keys, SaveLoadSystemSecondBadText,
    ::testing::Values(SecondBadText{SaveLoadSystem::UnreadableKey, R"({"Game":{"Lev)"},
                      SecondBadText{SaveLoadSystem::RepairedKey, R"({"Game":{"Level":"7"}})"}),
    test::PrintedName());

TEST_F(SaveLoadSystemTest, TheSameBadTextIsKeptOnceHoweverOftenTheGameStarts) {
  const std::string broken = R"({"Game":{"Level":{"value":9)";
  Start(broken);
  Restart();  // quit before any save: the store still holds the bad text
  Restart();
  EXPECT_EQ(OnDisk(SaveLoadSystem::UnreadableKey), broken);
  // Each start meets the same bad text again and has to recognise the copy it already has, or
  // every start would add another key.
  EXPECT_EQ(OnDisk(std::string(SaveLoadSystem::UnreadableKey) + ".2"), "");
}

// A second game on the same save folder shows the progress but never writes.
TEST_F(SaveLoadSystemTest, ASecondGameOnTheSameFolderShowsTheProgressAndSavesNothing) {
  {
    eng::Prefs seed(eng::RealDisk(), save_);
    seed.SetString("Data", R"({"Game":{"Level":{"value":6},"Coins":{"value":75}}})");
    ASSERT_TRUE(seed.Flush());
  }
  const std::string before = OnDisk();
  // Stays open to the end of the test and so holds the folder as a running game would. It has to
  // be opened before the world is started.
  eng::Prefs firstGame(eng::RealDisk(), save_);
  firstGame.Open();
  ASSERT_TRUE(firstGame.writable());
  // Called without a text, since seeding would need to write to a folder that is already held.
  Start();
  EXPECT_FALSE(world_->engine().prefs().writable());
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 6);
  SLS::Data().Game.Coins.SetValue(80);
  // Two seconds, twice the save delay, so a throttled write would have had time to happen;
  // quitting then gives pending data its last chance.
  world_->Frames(120);
  world_->engine().ApplicationQuit();
  EXPECT_EQ(OnDisk(), before);
  EXPECT_NE(world_->engine().prefs().notSaving().find("runs without saving"), std::string::npos);
}

TEST_F(SaveLoadSystemTest, UnlockingASkinOnceRequestsOneSave) {
  Start();
  SLSController* skins = SLSController::Instance();
  skins->UnlockSkin(0);  // owned from the start
  EXPECT_EQ(Writes(), 0);
  skins->UnlockSkin(3);
  EXPECT_EQ(skins->GetUnlockedSkins(), (std::vector<int>{0, 3}));
  // The same address: the controller hands out the saved list itself, not a copy, so what it shows
  // cannot drift from what is saved.
  EXPECT_EQ(&skins->GetUnlockedSkins(), &SLS::Data().Game.UnlockedSkins);
  EXPECT_EQ(Writes(), 1);
  skins->UnlockSkin(3);
  EXPECT_EQ(skins->GetUnlockedSkins().size(), 2u);
}

}  // namespace
