// Throttled writing of the saved data, and loading it when the game starts.

#include "persistence/SaveLoadSystem.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "persistence/SLS.h"
#include "persistence/SLSController.h"
#include "tests/support/TestWorld.h"

namespace {

const char* kBoot = R"({"objects": [{"name": "Save", "components": [
    {"type": "SaveLoadSystem", "saveDelay": 1.0}, {"type": "SLSController"}]}]})";

class SaveLoadSystemTest : public ::testing::Test {
 protected:
  void Start(const std::string& storedData = "") {
    if (!storedData.empty()) {
      eng::Prefs seed(eng::RealDisk(), save_);
      seed.SetString("Data", storedData);
      seed.Flush();
    }
    world_ = std::make_unique<test::TestWorld>(std::vector<std::string>{kBoot}, save_);
    world_->Boot();
  }
  void SetUp() override { save_ = test::MakeTempDir("runner-sls"); }
  void TearDown() override { world_.reset(); }  // the world removes the save folder

  /// What the store on disk holds under "Data" now.
  std::string OnDisk() {
    eng::Prefs p(eng::RealDisk(), save_);
    p.Open();
    return p.GetString("Data");
  }
  int Writes() {
    int n = 0;
    for (auto& line : world_->TraceOf("prefs")) n += line["op"] == "set" && line["key"] == "Data";
    return n;
  }
  std::string save_;
  std::unique_ptr<test::TestWorld> world_;
};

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
  EXPECT_GT(SaveLoadSystem::Instance()->delay(), 0.9f);
}

TEST_F(SaveLoadSystemTest, APausedGameDoesNotHoldWritesBack) {
  Start();
  SLS::Data().Game.Coins.SetValue(1);
  SLS::Data().Game.Coins.SetValue(2);
  eng::GameTime().timeScale = 0;  // the shop is open
  world_->Frames(61);
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":2})"), std::string::npos);
}

TEST_F(SaveLoadSystemTest, PendingWritesReachTheDiskOnPauseAndOnQuit) {
  Start();
  SLS::Data().Game.Coins.SetValue(1);
  SLS::Data().Game.Coins.SetValue(2);
  world_->engine().ApplicationPause(true);
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":2})"), std::string::npos);
  SLS::Data().Game.Coins.SetValue(3);
  world_->engine().ApplicationQuit();
  EXPECT_NE(OnDisk().find(R"("Coins":{"value":3})"), std::string::npos);
}

TEST_F(SaveLoadSystemTest, LoadsTheStoredProgressBeforeAnyoneStarts) {
  Start(R"({"Game":{"Level":{"value":6},"Coins":{"value":75},"UnlockedSkins":[0,1]}})");
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 6);
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 75);
  EXPECT_EQ(SLS::Data().Game.OpenToUnlockSkins, std::vector<int>{1});
}

TEST_F(SaveLoadSystemTest, UnreadableProgressIsKeptAsideAndAFreshGameStarts) {
  const std::string broken = R"({"Game":{"Level":{"value":9)";
  Start(broken);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
  EXPECT_EQ(world_->engine().prefs().GetString("Data.unreadable"), broken);
  SLS::Save();
  eng::Prefs p(eng::RealDisk(), save_);
  p.Open();
  EXPECT_EQ(p.GetString("Data.unreadable"), broken);  // still there after the first write
}

TEST_F(SaveLoadSystemTest, UnlockingASkinOnceRequestsOneSave) {
  Start();
  SLSController* skins = SLSController::Instance();
  skins->UnlockSkin(0);  // owned from the start
  EXPECT_EQ(Writes(), 0);
  skins->UnlockSkin(3);
  EXPECT_EQ(skins->GetUnlockedSkins(), (std::vector<int>{0, 3}));
  EXPECT_EQ(&skins->GetUnlockedSkins(), &SLS::Data().Game.UnlockedSkins);
  EXPECT_EQ(Writes(), 1);
  skins->UnlockSkin(3);
  EXPECT_EQ(skins->GetUnlockedSkins().size(), 2u);
}

}  // namespace
