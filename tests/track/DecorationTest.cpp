// Turning decorations and timed removal.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/player/RunnerRig.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"
#include "track/AutoDestroy.h"
#include "track/ObjectRotateControl.h"

namespace {

// Heading of the turned forward axis on the ground plane, in degrees. atan2 gives -180 to 180, so
// a turn of 225 comes out as -135 and is brought back to 225.
float YawOf(const eng::Transform& t) {
  glm::vec3 f = t.rotation() * glm::vec3(0, 0, 1);
  float a = glm::degrees(std::atan2(f.x, f.z));
  return a < 0 ? a + 360.0f : a;
}

struct TurnCase {
  const char* what;
  bool loop;
  eng::Ease ease;
  float seconds;  // after this long ...
  float yaw;      // ... the object has turned this far (mod 360)
};
// PrintedName builds the test's name from this text, so each row's `what` must differ from the
// others.
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.what;
}

class TurningDecoration : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurningDecoration, TurnsByItsValueEachPeriod) {
  const TurnCase c = GetParam();
  test::TestWorld world;
  world.Boot();
  eng::GameObject* go = eng::GameObject::Create("Gem");
  test::AddSet<ObjectRotateControl>(go, [&](ObjectRotateControl& r) {
    r._isLoop = c.loop;
    r._rotateEaseType = c.ease;
    r._rotateValue = {0, 90, 0};
    r._rotateSpeed = 1.0f;
  });
  // Made when created, outside any frame: it moves from the first frame on.
  world.Frames(static_cast<int>(c.seconds * 60.0f + 0.5f));
  EXPECT_NEAR(YawOf(go->transform()), c.yaw, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurningDecoration,
    ::testing::Values(TurnCase{"HalfWayLinear", true, eng::Ease::Linear, 0.5f, 45},
                      TurnCase{"LoopsOnFromWhereItIs", true, eng::Ease::Linear, 2.5f, 225},
                      TurnCase{"FullCircleAfterFourLoops", true, eng::Ease::Linear, 4.0f, 0},
                      TurnCase{"OnceStopsAfterOneTurn", false, eng::Ease::Linear, 3.0f, 90},
                      TurnCase{"EasedOutQuad", false, eng::Ease::OutQuad, 0.5f, 67.5f},
                      TurnCase{"EasedEachLoop", true, eng::Ease::OutQuad, 1.5f, 157.5f}),
    test::PrintedName());

// A turn from elsewhere halfway through must survive. A tween that set absolute angles would end
// at 90 and lose the 100 degrees added in between.
TEST(TurningDecoration, AddsOntoOtherTurns) {
  test::TestWorld world;
  world.Boot();
  eng::GameObject* go = eng::GameObject::Create("Gem");
  auto* r = test::AddSet<ObjectRotateControl>(go, [](ObjectRotateControl& c) {
    c._rotateValue = {0, 90, 0};
    c._rotateSpeed = 1.0f;
  });
  EXPECT_TRUE(r->_rotateSequence.IsActive());
  world.Frames(30);
  go->transform().SetRotation(go->transform().rotation() *
                              glm::angleAxis(glm::radians(100.0f), glm::vec3(0, 1, 0)));
  world.Frames(30);
  EXPECT_NEAR(YawOf(go->transform()), 190.0f, 0.5f);  // 45 + 100 + 45
}

TEST(TimedRemoval, DestroysItsObjectSecAfterItIsEnabled) {
  test::TestWorld world;
  world.Boot();
  eng::GameObject* go = eng::GameObject::Create("Burst");
  go->SetActive(false);
  test::AddSet<AutoDestroy>(go, [](AutoDestroy& a) { a.sec = 0.5f; });
  // The Ref turns false once the object is destroyed, where the plain pointer would dangle.
  eng::Ref<eng::GameObject> ref = go;
  world.Frames(60);  // inactive: no timer yet
  ASSERT_TRUE(ref);
  go->SetActive(true);
  // 27 frames are 0.45 s and 33 are 0.55 s, so the removal at 0.5 s has three frames of slack on
  // either side.
  world.Frames(27);
  EXPECT_TRUE(ref);
  world.Frames(6);
  EXPECT_FALSE(ref);
}

TEST(TimedRemoval, TheFirstEnableCountsEvenIfItIsEnabledAgain) {
  test::TestWorld world;
  world.Boot();
  eng::GameObject* go = eng::GameObject::Create("Burst");
  auto* a = go->AddComponent<AutoDestroy>();  // default: one second
  eng::Ref<eng::GameObject> ref = go;
  world.Frames(30);
  a->SetEnabled(false);
  a->SetEnabled(true);  // another removal, a second from now
  // 63 frames in all are 1.05 s after the first enable but only 0.55 s after the second, so only
  // the first timer can have removed the object.
  world.Frames(33);
  EXPECT_FALSE(ref);
}

}  // namespace
