#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "tests/support/TestWorld.h"

namespace {

std::vector<std::string> g_calls;

class Probe : public eng::Component {
 public:
  std::string label = "p";
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};
ENG_COMPONENT(Probe, f("label", &Probe::label););

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, SceneComponentsAllWakeBeforeAnyStarts) {
  test::TestWorld w({R"({"objects": [
      {"name": "a", "components": [{"type": "Probe", "label": "a"}]},
      {"name": "b", "components": [{"type": "Probe", "label": "b"}]}]})"});
  w.Boot();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_calls.clear();
  w.Frames(1);
  // A 1/60 s frame holds no full 0.02 s physics step yet.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                               "a.LateUpdate", "b.LateUpdate"}));
  g_calls.clear();
  w.Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                               "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  test::TestWorld w({R"({"objects": [
      {"name": "off", "active": false, "children": [{"name": "kid", "components": [{"type": "Probe", "label": "k"}]}]}]})"});
  w.Boot();
  EXPECT_TRUE(g_calls.empty());
  auto* probe = w.engine().FindObjectOfType<Probe>(true);
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->gameObject().activeInHierarchy());
  probe->transform().parent()->gameObject().SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"k.Awake", "k.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingStopsRoutinesAndDestroyEndsWithOnDestroy) {
  test::TestWorld w;
  w.Boot();
  Probe* p = test::Spawn<Probe>();
  int ticks = 0;
  p->StartCoroutine([](int& t) -> eng::Routine {
    for (;;) {
      ++t;
      co_await eng::NextFrame();
    }
  }(ticks));
  w.Frames(2);
  EXPECT_EQ(ticks, 3);
  p->gameObject().SetActive(false);
  w.Frames(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(w.engine().routines.Count(), 0u);

  eng::Ref<Probe> ref(p);
  g_calls.clear();
  p->gameObject().SetActive(true);
  eng::Destroy(&p->gameObject());
  EXPECT_TRUE(ref);  // still there until the end of the frame
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_calls.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  test::TestWorld w;
  w.Boot();
  Probe* p = test::Spawn<Probe>();
  eng::Ref<Probe> ref(p);
  eng::Destroy(&p->gameObject(), 0.5f);
  w.Frames(29);
  EXPECT_TRUE(ref);
  w.Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
