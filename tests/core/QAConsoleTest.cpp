// The testers' console panel: hidden and inert for players, its digit pad, and
// the --qa option that shows it in a release build.

#include <gtest/gtest.h>

#include <string>

#include "app/RunnerApp.h"
#include "core/QAConsole.h"
#include "engine/Engine.h"
#include "persistence/SLS.h"
#include "tests/support/GameRun.h"

namespace {

class QAPanel : public ::testing::Test {
 protected:
  // The permission is static and outlives a test, so it is put back to what the build allows.
  // Otherwise the cases that run later would inherit it.
  void TearDown() override { QAConsole::SetAllowed(QAConsole::BuildAllows()); }
};

TEST_F(QAPanel, PlayersSeeNoConsoleAndCannotUseIt) {
  // Set before the run is created, so the console starts up with it.
  QAConsole::SetAllowed(false);
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  auto* qa = eng::FindObjectOfType<QAConsole>(true);
  ASSERT_NE(qa, nullptr);
  EXPECT_FALSE(qa->showQAConsoleButton->gameObject().activeInHierarchy());
  // Called directly, past the hidden button: the methods themselves have to refuse.
  qa->OpenConsole();
  EXPECT_FALSE(qa->isOpen);
  EXPECT_FALSE(qa->qaPanel->activeSelf());
  qa->levelInputText = "7";
  qa->LoadLevel();
  // Gives a wrongly accepted jump time to show in the counter.
  run.Frames(30);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
}

TEST_F(QAPanel, TestersTypeOnThePadAndTheFieldShowsIt) {
  QAConsole::SetAllowed(true);
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  auto* qa = eng::FindObjectOfType<QAConsole>(true);
  ASSERT_TRUE(qa->showQAConsoleButton->gameObject().activeInHierarchy());
  ASSERT_EQ(qa->digitButtons.size(), 10u);
  // Raising the click events goes through the panel's own wiring, as a tap would.
  qa->showQAConsoleButton->onClick.Raise();
  EXPECT_TRUE(qa->qaPanel->activeSelf());
  // A button's place in the list is its digit, so these three type 129.
  for (int d : {1, 2, 9}) qa->digitButtons[d]->onClick.Raise();
  EXPECT_EQ(qa->levelInputField->text, "129");
  qa->eraseButton->onClick.Raise();
  EXPECT_EQ(qa->levelInputField->text, "12");
  // Added to the 12 already there, ten zeros would make twelve digits; input stops at kMaxDigits.
  for (int i = 0; i < 10; ++i) qa->digitButtons[0]->onClick.Raise();
  EXPECT_EQ(qa->levelInputText.size(), QAConsole::kMaxDigits) << "no endless number";
  for (int i = 0; i < 10; ++i) qa->eraseButton->onClick.Raise();
  EXPECT_EQ(qa->levelInputText, "");
  qa->loadLevelButton->onClick.Raise();  // nothing typed: refused, the panel stays
  EXPECT_TRUE(qa->isOpen);
  qa->digitButtons[3]->onClick.Raise();
  qa->loadLevelButton->onClick.Raise();
  EXPECT_FALSE(qa->qaPanel->activeSelf());
  EXPECT_EQ(qa->levelInputField->text, "");
  // The second load of the run, after level 1 at start-up. It plays level 3, the digit typed.
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 3);
}

TEST(QAOption, TheCommandLineTakesQa) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--headless", "--qa"}, cl, error)) << error;
  EXPECT_TRUE(cl.options.qa);
  // The same object is parsed into again, so the parser has to clear the option left by the first
  // call.
  ASSERT_TRUE(ParseCommandLine({"--headless"}, cl, error));
  EXPECT_FALSE(cl.options.qa);
  EXPECT_NE(UsageText().find("--qa"), std::string::npos);
}

}  // namespace
