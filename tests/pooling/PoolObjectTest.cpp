// Putting a pooled copy away: at once, or after a while with repeats ignored
// while one is pending.

#include "pooling/PoolObject.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/pooling/PoolTestSupport.h"

namespace {

using test::PoolProbe;

class PoolObjectTest : public test::PoolTest {};

TEST_F(PoolObjectTest, PuttingAwayHidesTheCopyUnderItsHolderAndKeepsItsPlaceInLine) {
  PoolProbe* prefab = MakeTemplate("Puff");
  manager->CreatePool(prefab->gameObject(), 2);
  eng::Transform* holder = manager->transform().GetChild(0);
  PoolObject* a = manager->ReuseObject<PoolObject>(prefab, {3, 0, 0}, {1, 0, 0, 0});
  PoolObject* b = PoolOf(*prefab).at(0).GetPoolObject();
  ASSERT_NE(a, b);

  // Something carried the puff off (say, stuck to the runner).
  auto* runner = eng::GameObject::Create("Runner");
  runner->transform().SetPosition({100, 0, 0});
  a->transform().SetParent(&runner->transform(), true);

  a->Destroy();
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(a->transform().parent(), holder);
  EXPECT_EQ(a->transform().position(), glm::vec3(3, 0, 0));  // world pose kept
  EXPECT_EQ(PoolOf(*prefab).size(), 2u);

  // The line is as it was: b first, then a again.
  EXPECT_EQ(manager->ReuseObject<PoolObject>(prefab, {}, {1, 0, 0, 0}), b);
  EXPECT_EQ(manager->ReuseObject<PoolObject>(prefab, {7, 0, 0}, {1, 0, 0, 0}), a);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(a->transform().position(), glm::vec3(7, 0, 0));
}

TEST_F(PoolObjectTest, WithoutAHolderACopyPutAwayGoesToTheTopOfTheScene) {
  auto* loose = test::Spawn<PoolProbe>("Loose");
  auto* parent = eng::GameObject::Create("Parent");
  parent->transform().SetPosition({0, 5, 0});
  loose->transform().SetParent(&parent->transform(), false);
  loose->Destroy();
  EXPECT_FALSE(loose->gameObject().activeSelf());
  EXPECT_EQ(loose->transform().parent(), nullptr);
  EXPECT_EQ(loose->transform().position(), glm::vec3(0, 5, 0));
}

// What is done to a pooled copy (a pool of one), frame by frame, and when it
// is seen to go away.
struct Step {
  int frame;           // before this many frames of 1/60 s have run
  float destroyAfter;  // Destroy(t) with this t; or, when < 0, a reuse
};
struct TimedCase {
  const char* name;
  float timeScale;
  std::vector<Step> steps;
  std::vector<double> putAwayAt;  // game seconds
};
void PrintTo(const TimedCase& c, std::ostream* os) {
  *os << c.name;
}

class TimedPutAway : public test::PoolTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedPutAway, HappensOnceTheFirstPendingWaitIsOver) {
  const TimedCase& c = GetParam();
  world.engine().time.timeScale = c.timeScale;
  PoolProbe* prefab = MakeTemplate("Puff");
  manager->CreatePool(prefab->gameObject(), 1);
  auto* copy = static_cast<PoolProbe*>(manager->ReuseObject<PoolObject>(prefab, {}, {1, 0, 0, 0}));
  ASSERT_NE(copy, nullptr);
  eng::Transform* holder = copy->poolParent.get();

  std::vector<double> seen;
  bool wasActive = true;
  for (int frame = 0; frame <= 120; ++frame) {
    for (const Step& s : c.steps) {
      if (s.frame != frame) continue;
      if (s.destroyAfter >= 0) {
        copy->Destroy(s.destroyAfter);
        EXPECT_TRUE(copy->destroyActivated);
      } else {
        ASSERT_EQ(manager->ReuseObject<PoolObject>(prefab, {0, 0, float(frame)}, {1, 0, 0, 0}),
                  copy);
        EXPECT_FALSE(copy->destroyActivated);
      }
      wasActive = copy->gameObject().activeSelf();
    }
    world.Frames(1);
    const bool active = copy->gameObject().activeSelf();
    if (wasActive && !active) {
      seen.push_back(Now());
      EXPECT_EQ(copy->transform().parent(), holder);
    }
    wasActive = active;
  }
  ASSERT_EQ(seen.size(), c.putAwayAt.size());
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i], c.putAwayAt[i], 0.5 / 60) << "put-away " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimedPutAway,
    ::testing::Values(TimedCase{"AfterTheWait", 1, {{0, 0.5f}}, {0.5}},
                      TimedCase{"ZeroWaitsOneFrame", 1, {{0, 0}}, {1.0 / 60}},
                      // A second call while one is pending is ignored, even a shorter one.
                      TimedCase{"RepeatWhilePending", 1, {{0, 1.0f}, {6, 0.25f}}, {1.0}},
                      // A reuse clears the flag but the first wait still puts the copy away.
                      TimedCase{"ReuseDoesNotCancel", 1, {{0, 1.0f}, {30, -1}}, {1.0}},
                      // After a reuse a new call counts again.
                      TimedCase{
                          "AgainAfterReuse", 1, {{0, 0.25f}, {30, -1}, {30, 0.25f}}, {0.25, 0.75}},
                      // The wait is in game time: at half speed it takes twice as many frames.
                      TimedCase{"GameTime", 0.5f, {{0, 0.5f}}, {0.5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
