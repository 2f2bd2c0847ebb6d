// The screens' base: one set-up from the game controller's OnInitComplite for
// every screen that was running by then and none for a later one; showing and
// hiding switch only the widgets' root, so the screen itself keeps running.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestWorld.h"
#include "ui/BaseUIBehaviour.h"
#include "util/CoroutineTemplate.h"

namespace {

// Watches when a screen receives its set-up, using a probe that counts Init calls and notes the
// frame. SpawnScreen gives each probe a child object as its content, and the tests compare the
// probe's record with the event trace of a whole game run. What matters is whether a screen has
// run before the event is raised or is spawned after it. The routine and button tests need only a
// bare world.
class ProbeScreen : public BaseUIBehaviour {
 public:
  int inits = 0;
  int initFrame = -1;

 protected:
  void Init() override {
    ++inits;
    initFrame = static_cast<int>(eng::GameTime().frameCount);
    BaseUIBehaviour::Init();
  }
};

ProbeScreen* SpawnScreen(const char* name, bool hideOnInit) {
  auto* screen = test::Spawn<ProbeScreen>(name);
  screen->hideOnInit = hideOnInit;
  eng::GameObject* content = eng::GameObject::Create(std::string(name) + " Content");
  content->transform().SetParent(&screen->transform(), false);
  screen->content = content;
  return screen;
}

// Gives the frame of the first such event in the trace, or -1 if it has not been raised yet.
int FrameOfInitComplite(const test::GameRun& run) {
  for (auto& e : run.Trace("event"))
    if (e["name"] == "OnInitComplite") return e["frame"].get<int>();
  return -1;
}

TEST(BaseUIBehaviour, ScreensRunningBeforeTheSetUpGetItOnceAndHideWhenAsked) {
  test::GameRun run;
  ProbeScreen* hidden = SpawnScreen("Hidden", true);
  ProbeScreen* shown = SpawnScreen("Shown", false);
  run.Frames(1);
  EXPECT_EQ(hidden->inits, 0);
  EXPECT_TRUE(hidden->content->activeSelf());
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  run.Frames(30);

  EXPECT_EQ(hidden->inits, 1);
  EXPECT_EQ(shown->inits, 1);
  // Both values are -1 when nothing has happened, so it is the inits check above that rules out an
  // empty match.
  EXPECT_EQ(hidden->initFrame, FrameOfInitComplite(run));
  EXPECT_FALSE(hidden->content->activeSelf());
  EXPECT_TRUE(shown->content->activeSelf());
  EXPECT_TRUE(hidden->gameObject().activeSelf());  // only the widgets went
}

TEST(BaseUIBehaviour, AScreenThatFirstRunsAfterTheSetUpNeverGetsIt) {
  test::GameRun run;
  run.Frames(2);
  // Proves that the event has already gone by before the late screen is created.
  ASSERT_GE(FrameOfInitComplite(run), 0);
  ProbeScreen* late = SpawnScreen("Late", true);
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  run.Frames(10);
  EXPECT_EQ(late->inits, 0);
  // The content stays visible although hideOnInit is set, because hiding depends on the set-up
  // that never came.
  EXPECT_TRUE(late->content->activeSelf());
}

TEST(BaseUIBehaviour, HidingKeepsTheScreensOwnRoutinesRunning) {
  test::TestWorld world;
  world.Boot();
  ProbeScreen* screen = SpawnScreen("Screen", false);
  world.Frames(1);
  bool done = false;
  CoroutineTemplate::WaitAndDoCoroutine(screen, 0.2f, [&] { done = true; });
  screen->Hide();
  EXPECT_FALSE(screen->content->activeSelf());
  // The 20 frames have to outlast the 0.2 s wait; at 60 frames a second they last about 0.33 s.
  world.Frames(20);
  EXPECT_TRUE(done);
  screen->Show();
  EXPECT_TRUE(screen->content->activeSelf());
}

TEST(BaseUIBehaviour, ButtonsAreLockedAndReleasedByTheHelper) {
  test::TestWorld world;
  world.Boot();
  auto* button = test::Spawn<eng::Button>("Button");
  BaseUIBehaviour::SetButtonInteractible(button, false);
  EXPECT_FALSE(button->interactable);
  BaseUIBehaviour::SetButtonInteractible(button, true);
  EXPECT_TRUE(button->interactable);
}

}  // namespace
