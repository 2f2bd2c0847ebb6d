/*
 * Checks in what order and how often the engine calls a component's hooks as objects are created,
 * activated, switched, moved and destroyed. Test components append their label or name and the
 * hook to the shared g_calls; a test boots a TestWorld, changes objects, runs frames and compares
 * the log. The log outlives a test, so the LifecycleTest fixture empties it first, and tests clear
 * it midway to look at one phase alone. Frames matter: Start and the removal of destroyed objects
 * wait for a frame, while Awake and OnEnable run inside the call that causes them.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "tests/support/TestWorld.h"

namespace {

// Global because the engine creates scene components itself, leaving a test no chance to hand them
// a log of its own.
std::vector<std::string> g_calls;

// Records its hooks as "label.Hook"; the label tells several probes in one log apart.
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
// Registers the type under its name, so that scene text can ask for "type": "Probe" and set
// "label".
ENG_COMPONENT(Probe, f("label", &Probe::label););

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};

// Boot wakes the scene object by object, with Awake directly followed by OnEnable, and leaves
// Start to the first frame. Within a frame a phase finishes for both objects before the next phase
// begins.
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
  // Two frames add up to about 0.033 s, which holds one full 0.02 s step, so FixedUpdate runs
  // once, ahead of Update.
  w.Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                               "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// The probe sits on a child whose own flag is on; only the parent is off. Turning the parent on
// must reach down to the child and wake it at once, with no frame in between.
TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  test::TestWorld w({R"({"objects": [
      {"name": "off", "active": false, "children": [{"name": "kid", "components": [{"type": "Probe", "label": "k"}]}]}]})"});
  w.Boot();
  EXPECT_TRUE(g_calls.empty());
  // The argument true makes the search include inactive objects; the probe is on one.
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
  // The counter is passed as a parameter, not captured: the lambda is a temporary that dies after
  // this statement, while a coroutine keeps its parameters in its own frame.
  p->StartCoroutine([](int& t) -> eng::Routine {
    for (;;) {
      ++t;
      co_await eng::NextFrame();
    }
  }(ticks));
  w.Frames(2);
  // StartCoroutine runs the body up to its first co_await at once, which is tick 1; the two frames
  // add ticks 2 and 3.
  EXPECT_EQ(ticks, 3);
  p->gameObject().SetActive(false);
  w.Frames(3);
  EXPECT_EQ(ticks, 3);
  // The routine was dropped, not paused, so switching the object on again would not resume it.
  EXPECT_EQ(w.engine().routines.Count(), 0u);

  // Turns false once the probe is gone, so it can be tested where the bare pointer p no longer may
  // be used.
  eng::Ref<Probe> ref(p);
  g_calls.clear();
  p->gameObject().SetActive(true);
  eng::Destroy(&p->gameObject());
  EXPECT_TRUE(ref);  // still there until the end of the frame
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_calls.back(), "p.OnDestroy");
}

// A hook run by a destroy may move objects in or out of the going subtree: the
// one moved out goes all the same and leaves its new parent; the one moved in
// stays, at the top, where it stood.
class Mover : public eng::Component {
 public:
  // The transform to move when this component is disabled; while null, OnDisable does nothing.
  eng::Transform* what = nullptr;
  eng::Transform* to = nullptr;
  void OnDisable() override {
    if (what) what->SetParent(to);
  }
};
// Registers the type without any fields, since the tests set both pointers from code.
ENG_COMPONENT(Mover, );

struct MoveCase {
  const char* name;
  bool outOfTheSubtree;  // else a live object is moved into it
};
// Lets GoogleTest print the case by name.
std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
  return os << c.name;
}

class DestroyWhileMoving : public ::testing::TestWithParam<MoveCase> {};

// doomed has a child and keeper stands apart. Destroying doomed runs its OnDisable, which moves
// either child under keeper or keeper under child while the removal is under way. Both cases must
// end alike: child gone, keeper alive at the top with no children.
TEST_P(DestroyWhileMoving, LeavesNoLinkBetweenTheGoneAndTheLiving) {
  test::TestWorld w;
  w.Boot();
  Mover* doomed = test::Spawn<Mover>("doomed");
  eng::GameObject* child = eng::GameObject::Create("child", doomed->gameObject().scene());
  child->transform().SetParent(&doomed->gameObject().transform());
  eng::GameObject* keeper = eng::GameObject::Create("keeper", doomed->gameObject().scene());
  // A place away from the origin, so that a position lost or reset by the moves would be noticed.
  keeper->transform().SetPosition({3, 0, 0});
  eng::Ref<eng::GameObject> childRef(child), keeperRef(keeper);
  if (GetParam().outOfTheSubtree) {
    doomed->what = &child->transform();
    doomed->to = &keeper->transform();
  } else {
    doomed->what = &keeper->transform();
    doomed->to = &child->transform();
  }
  eng::Destroy(&doomed->gameObject());
  w.Frames(1);
  EXPECT_FALSE(childRef);
  // Has to be an ASSERT, because the lines after it use keeper and would touch a destroyed object
  // if it were gone.
  ASSERT_TRUE(keeperRef);
  EXPECT_EQ(keeper->transform().childCount(), 0);
  ASSERT_EQ(keeper->transform().parent(), nullptr);
  EXPECT_EQ(keeper->transform().position(), glm::vec3(3, 0, 0));
  // One more frame after the checks, so that a leftover link to a destroyed object has a chance to
  // do its damage here.
  w.Frames(1);
}

INSTANTIATE_TEST_SUITE_P(Hooks, DestroyWhileMoving,
                         ::testing::Values(MoveCase{"ChildMovedOut", true},
                                           MoveCase{"LiveObjectMovedIn", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  test::TestWorld w;
  w.Boot();
  Probe* p = test::Spawn<Probe>();
  eng::Ref<Probe> ref(p);
  eng::Destroy(&p->gameObject(), 0.5f);
  // At 1/60 s a frame, 29 frames make about 0.483 s, still short of the 0.5 s delay; the 30th
  // reaches it.
  w.Frames(29);
  EXPECT_TRUE(ref);
  w.Frames(1);
  EXPECT_FALSE(ref);
}

// A Start that switches others on: the ones after it in creation order start
// in the same pass, the ones before it in the next frame's.
class Starter : public eng::Component {
 public:
  std::vector<Probe*> wake;
  void Start() override {
    g_calls.push_back("starter.Start");
    // SetEnabled calls OnEnable right here, inside the Start pass, so both OnEnable entries follow
    // starter.Start directly.
    for (Probe* p : wake) p->SetEnabled(true);
  }
};

TEST_F(LifecycleTest, ComponentSwitchedOnByAStartStartsInThatPassOrTheNextFrame) {
  test::TestWorld w;
  w.Boot();
  // A spawned probe wakes and is enabled at once, so this leaves it awake, off and not yet
  // started.
  auto spawnOff = [](const std::string& label) {
    Probe* p = test::Spawn<Probe>(label);
    p->label = label;
    p->SetEnabled(false);
    return p;
  };
  // The order of the three spawns is the point of the test: early is created before starter and
  // late after it.
  Probe* early = spawnOff("early");
  Starter* starter = test::Spawn<Starter>("starter");
  Probe* late = spawnOff("late");
  starter->wake = {early, late};
  // Returns the Start and OnEnable entries logged so far and empties the log, so each call sees
  // only what happened since the one before.
  auto startsAndEnables = [] {
    std::vector<std::string> out;
    for (const std::string& c : g_calls)
      if (c.ends_with(".Start") || c.ends_with(".OnEnable")) out.push_back(c);
    g_calls.clear();
    return out;
  };
  // Called for its clearing alone: it discards the OnEnable entries from the spawning above.
  startsAndEnables();
  w.Frames(1);
  EXPECT_EQ(startsAndEnables(), (std::vector<std::string>{"starter.Start", "early.OnEnable",
                                                          "late.OnEnable", "late.Start"}));
  // The pass had already gone by early when starter switched it on, so its Start comes one frame
  // later; the third frame shows that no Start is repeated.
  w.Frames(1);
  EXPECT_EQ(startsAndEnables(), std::vector<std::string>{"early.Start"});
  w.Frames(1);
  EXPECT_EQ(startsAndEnables(), std::vector<std::string>{});
}

// Components that have only some of the frame hooks, declared in every way a
// type may: the loop calls each of them for its own, in creation order, and a
// component attached without its type known for all.
class OnlyUpdate : public eng::Component {
 public:
  void Update() override { g_calls.push_back(name() + ".Update"); }
};
// Declares no hook of its own; the Update it inherits must be found all the same.
class InheritsUpdate : public OnlyUpdate {};
// The hook is private here, so code that names it through this class, as in
// &PrivateLateUpdate::LateUpdate, would not compile outside it; the virtual call through
// eng::Component still works.
class PrivateLateUpdate : public eng::Component {
  void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
};
class ProtectedFixedUpdate : public eng::Component {
 protected:
  void FixedUpdate() override { g_calls.push_back(name() + ".FixedUpdate"); }
};

TEST_F(LifecycleTest, EachFrameHookReachesTheComponentsThatHaveItInCreationOrder) {
  test::TestWorld w;
  w.Boot();
  // Created first but logged near the end: the phase decides before creation order does, and
  // creation order only sorts components within one phase.
  test::Spawn<PrivateLateUpdate>("late");
  test::Spawn<OnlyUpdate>("update");
  eng::GameObject* any = eng::GameObject::Create("any");
  auto probe = std::make_unique<Probe>();
  probe->label = "any";
  // Attach receives the probe as an already built component, unlike Spawn and AddComponent, which
  // are given the type. The label is set before because the move leaves probe empty.
  any->Attach(std::move(probe), true);
  test::Spawn<InheritsUpdate>("inherited");
  test::Spawn<ProtectedFixedUpdate>("fixed");
  // The first frame takes care of the Start call and is too short for a physics step; the second
  // one holds a step, so all three frame hooks appear.
  w.Frames(1);
  g_calls.clear();
  w.Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"any.FixedUpdate", "fixed.FixedUpdate",
                                               "update.Update", "any.Update", "inherited.Update",
                                               "late.LateUpdate", "any.LateUpdate"}));
}

// Each life-cycle step runs once per change of its state, whichever way the
// change comes: adding, activating, switching, destroying.
struct Sequence {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The probe
  // is passed by reference so that act can hand back the one it adds.
  void (*act)(eng::GameObject& parent, eng::GameObject& child, Probe*& probe);
  std::vector<std::string> calls;  // the probe's hooks, in order
};

// Takes the fixture as a base for its SetUp, which empties g_calls before each row.
class LifecycleSequence : public LifecycleTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(LifecycleSequence, RunsEachStepOncePerChange) {
  test::TestWorld w;
  w.Boot();
  eng::GameObject* parent = eng::GameObject::Create("parent");
  eng::GameObject* child = eng::GameObject::Create("child");
  child->transform().SetParent(&parent->transform(), false);
  Probe* probe = nullptr;
  GetParam().act(*parent, *child, probe);
  // Gives Start its chance to run and carries out any pending destroy; both are part of the
  // expected calls.
  w.Frames(1);
  std::vector<std::string> hooks;
  // Keeps life-cycle hooks only: "Update" also matches FixedUpdate and LateUpdate, whose calls are
  // not what the table is about.
  for (const std::string& c : g_calls)
    if (c.find("Update") == std::string::npos) hooks.push_back(c);
  EXPECT_EQ(hooks, GetParam().calls);
}

void Add(eng::GameObject& on, Probe*& probe) {
  probe = on.AddComponent<Probe>();
}

// Each row acts on a parent and its child before the first frame. Start therefore comes last in
// rows that leave the probe on, however often it was switched before, and is missing where the
// probe ends up off.
INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleSequence,
    ::testing::Values(Sequence{"AddedToAnActiveObject",
                               [](eng::GameObject&, eng::GameObject& c, Probe*& p) { Add(c, p); },
                               {"p.Awake", "p.OnEnable", "p.Start"}},
                      Sequence{"AddedBelowAnInactiveParentWaits",
                               [](eng::GameObject& parent, eng::GameObject& c, Probe*& p) {
                                 parent.SetActive(false);
                                 Add(c, p);
                               },
                               {}},
                      Sequence{"WakesWhenTheParentComesOn",
                               [](eng::GameObject& parent, eng::GameObject& c, Probe*& p) {
                                 parent.SetActive(false);
                                 Add(c, p);
                                 parent.SetActive(true);
                               },
                               {"p.Awake", "p.OnEnable", "p.Start"}},
                      Sequence{"SwitchedOffBeforeItWokeWakesWithoutOnEnable",
                               [](eng::GameObject& parent, eng::GameObject& c, Probe*& p) {
                                 parent.SetActive(false);
                                 Add(c, p);
                                 // Switching off a probe that has not woken logs no OnDisable.
                                 // Awake depends only on the object becoming active, OnEnable also
                                 // on the component's own switch.
                                 p->SetEnabled(false);
                                 parent.SetActive(true);
                               },
                               {"p.Awake"}},
                      Sequence{"SwitchedOffAndOnAgain",
                               [](eng::GameObject&, eng::GameObject& c, Probe*& p) {
                                 Add(c, p);
                                 p->SetEnabled(false);
                                 // The repeated calls change nothing and must not add a second
                                 // OnDisable or OnEnable.
                                 p->SetEnabled(false);
                                 p->SetEnabled(true);
                                 p->SetEnabled(true);
                               },
                               {"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start"}},
                      Sequence{"SwitchedOnWhileItsObjectIsOffWaitsForTheObject",
                               [](eng::GameObject&, eng::GameObject& c, Probe*& p) {
                                 Add(c, p);
                                 p->SetEnabled(false);
                                 c.SetActive(false);
                                 // The object is still off at this point, so the switch is only
                                 // remembered; OnEnable comes with SetActive(true) on the next
                                 // line.
                                 p->SetEnabled(true);
                                 c.SetActive(true);
                               },
                               {"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start"}},
                      Sequence{"ParentOffAndOnTakesTheChildOffAndOn",
                               [](eng::GameObject& parent, eng::GameObject& c, Probe*& p) {
                                 Add(c, p);
                                 parent.SetActive(false);
                                 parent.SetActive(true);
                               },
                               {"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start"}},
                      Sequence{"ChildOffUnderAnInactiveParentChangesNothing",
                               [](eng::GameObject& parent, eng::GameObject& c, Probe*& p) {
                                 Add(c, p);
                                 parent.SetActive(false);
                                 // The child is already inactive through its parent, so no second
                                 // OnDisable is logged. Its own flag is now off, which keeps it
                                 // off when the parent returns.
                                 c.SetActive(false);
                                 parent.SetActive(true);
                               },
                               {"p.Awake", "p.OnEnable", "p.OnDisable"}},
                      Sequence{"DestroyedWhileOnIsDisabledThenDestroyed",
                               [](eng::GameObject&, eng::GameObject& c, Probe*& p) {
                                 Add(c, p);
                                 // Destroys the component alone, not its object. Removal waits for
                                 // the end of the frame, so the probe still gets its Start before
                                 // OnDisable and OnDestroy.
                                 eng::Destroy(p);
                               },
                               {"p.Awake", "p.OnEnable", "p.Start", "p.OnDisable", "p.OnDestroy"}},
                      Sequence{"DestroyedWhileSwitchedOffIsOnlyDestroyed",
                               [](eng::GameObject&, eng::GameObject& c, Probe*& p) {
                                 Add(c, p);
                                 // OnDisable is logged here, so the destroy must not log it again,
                                 // and a probe that is off gets no Start in its last frame.
                                 p->SetEnabled(false);
                                 eng::Destroy(&c);
                               },
                               {"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}},
                      Sequence{"NeverWokenIsDestroyedWithoutHooks",
                               [](eng::GameObject& parent, eng::GameObject& c, Probe*& p) {
                                 parent.SetActive(false);
                                 Add(c, p);
                                 // OnDestroy is paired with Awake: a probe that never woke goes
                                 // without any call.
                                 eng::Destroy(&parent);
                               },
                               {}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

}  // namespace
