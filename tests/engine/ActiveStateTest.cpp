// An object's active-in-hierarchy state is kept up to date as objects are
// switched and moved, rather than found by walking up the parents each time it
// is asked for. These cases check it against that walk after every change and
// inside every hook the change runs, including hooks that switch, move or
// destroy objects while the change is still going down the hierarchy.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "tests/support/TestWorld.h"

namespace {

// Hooks add to these lists from deep inside engine calls, where no test object is at hand, so they
// are globals that each case clears.
std::vector<std::string> g_calls;
std::vector<std::string> g_mismatches;  // objects whose state disagreed with the walk, and where
// References and not plain pointers: once an object is destroyed its entry reads as null and is
// skipped.
std::vector<eng::Ref<eng::GameObject>> g_objects;

// What the state is by definition: this object and all its parents are active.
bool ActiveByWalk(const eng::GameObject& go) {
  // Starts at the object itself and needs one inactive link to give false.
  for (const eng::Transform* t = &go.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

class Watcher;

// Compares every live object (and its watchers) with the walk.
void CheckAll(const std::string& where);

// Logs every hook and compares the whole tree at that very moment, when a change may have reached
// only some of the objects. The check comes before the extra work, so it sees the state that the
// engine handed to the hook.
class Watcher : public eng::Component {
 public:
  std::string label = "w";
  std::function<void()> onEnable, onDisable;  // extra work a case gives the hook

  void Awake() override { Log("Awake"); }
  void OnEnable() override {
    Log("OnEnable");
    // The function is taken out of the member before it runs, so it runs once even if its own work
    // brings this hook on again. It also stays alive in the local variable while it runs.
    if (auto fn = std::exchange(onEnable, nullptr)) fn();
  }
  void OnDisable() override {
    Log("OnDisable");
    if (auto fn = std::exchange(onDisable, nullptr)) fn();
  }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const std::string& hook) {
    g_calls.push_back(label + "." + hook);
    CheckAll("in " + label + "." + hook);
  }
};
// Registers the type for scene files, where the label gives each watcher its name in the logs.
ENG_COMPONENT(Watcher, f("label", &Watcher::label););

void CheckAll(const std::string& where) {
  // The list is still empty while the scene boots, so the hooks run by loading compare nothing.
  // The check after loading is the first that counts.
  for (const auto& ref : g_objects) {
    const eng::GameObject* go = ref.get();
    if (!go) continue;
    const bool walk = ActiveByWalk(*go);
    if (go->activeInHierarchy() != walk) g_mismatches.push_back(go->name + " " + where);
    // A component counts as on when the walk says active and its own switch is on. Objects already
    // marked destroyed are left out here, because their components go off while the walk can still
    // say active.
    for (const auto& c : go->components())
      if (auto* w = dynamic_cast<const Watcher*>(c.get());
          w && !go->destroyed() && w->isActiveAndEnabled() != (walk && w->enabled()))
        g_mismatches.push_back(w->label + " (component) " + where);
  }
}

// a ─ b ─ c      d ─ e      off (inactive) ─ k
const char* kScene = R"({"objects": [
    {"name": "a", "components": [{"type": "Watcher", "label": "a"}], "children": [
      {"name": "b", "components": [{"type": "Watcher", "label": "b"}], "children": [
        {"name": "c", "components": [{"type": "Watcher", "label": "c"}]}]}]},
    {"name": "d", "components": [{"type": "Watcher", "label": "d"}], "children": [
      {"name": "e", "components": [{"type": "Watcher", "label": "e"}]}]},
    {"name": "off", "active": false, "components": [{"type": "Watcher", "label": "off"}], "children": [
      {"name": "k", "components": [{"type": "Watcher", "label": "k"}]}]}]})";

// Reaches the objects by their scene names, and an unknown name throws. The pointers are plain, so
// an act must not use an object after the frame that destroys it.
struct Tree {
  test::TestWorld* world = nullptr;
  std::map<std::string, eng::GameObject*> by;
  eng::GameObject& operator[](const std::string& n) { return *by.at(n); }
  Watcher& w(const std::string& n) { return *by.at(n)->GetComponent<Watcher>(); }
  eng::Transform& t(const std::string& n) { return by.at(n)->transform(); }
};

struct Case {
  const char* name;
  std::function<void(Tree&)> act;     // may end frames, so destruction happens
  std::vector<std::string> calls;     // the hooks the act ran, in order
  std::vector<std::string> inactive;  // objects not active in the hierarchy afterwards
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ActiveState : public ::testing::TestWithParam<Case> {};

TEST_P(ActiveState, MatchesTheParentsAtEveryStepAndHook) {
  // The globals outlive a case, and the references would still name objects of the previous world.
  g_calls.clear();
  g_mismatches.clear();
  g_objects.clear();
  test::TestWorld w({kScene});
  w.Boot();
  Tree tree;
  tree.world = &w;
  // Inactive objects are asked for too, or off and k would be missing from the tree.
  for (Watcher* watcher : w.engine().FindObjectsOfType<Watcher>(true)) {
    tree.by[watcher->gameObject().name] = &watcher->gameObject();
    g_objects.emplace_back(&watcher->gameObject());
  }
  CheckAll("after loading");
  w.Frames(1);
  // Drops the Awake and OnEnable calls made by loading, so that only the hooks run by the act are
  // compared.
  g_calls.clear();

  GetParam().act(tree);
  CheckAll("after the act");

  EXPECT_EQ(g_calls, GetParam().calls);
  EXPECT_EQ(g_mismatches, std::vector<std::string>{});
  std::vector<std::string> inactive;
  // Walks the objects in the order they were collected after loading, which is the order the
  // expected lists follow even when an act has moved something. Destroyed objects are null by now
  // and appear in no list.
  for (const auto& ref : g_objects)
    if (ref && !ref->activeInHierarchy()) inactive.push_back(ref->name);
  EXPECT_EQ(inactive, GetParam().inactive);
}

// Hooks run from the parent down, and each expected list fixes that order as well as the set of
// calls.
INSTANTIATE_TEST_SUITE_P(
    Table, ActiveState,
    ::testing::Values(Case{"Loaded", [](Tree&) {}, {}, {"off", "k"}},
                      Case{"GrandparentOff",
                           [](Tree& t) { t["a"].SetActive(false); },
                           {"a.OnDisable", "b.OnDisable", "c.OnDisable"},
                           {"a", "b", "c", "off", "k"}},
                      Case{"GrandparentOffAndOn",
                           [](Tree& t) {
                             t["a"].SetActive(false);
                             t["a"].SetActive(true);
                           },
                           {"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnEnable", "b.OnEnable",
                            "c.OnEnable"},
                           {"off", "k"}},
                      Case{
                          "ChildOffUnderAnInactiveGrandparentStaysOffWhenItComesOn",
                          [](Tree& t) {
                            t["a"].SetActive(false);
                            // With a off, c is already inactive, so clearing its own flag runs no
                            // hook. The flag then holds c back when a returns.
                            t["c"].SetActive(false);
                            t["a"].SetActive(true);
                          },
                          {"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnEnable", "b.OnEnable"},
                          {"c", "off", "k"}},
                      Case{"MovedUnderAnInactiveParent",
                           [](Tree& t) { t.t("b").SetParent(&t.t("off"), false); },
                           {"b.OnDisable", "c.OnDisable"},
                           {"b", "c", "off", "k"}},
                      Case{"MovedOutFromUnderAnInactiveParentWakes",
                           [](Tree& t) { t.t("k").SetParent(&t.t("e"), false); },
                           {"k.Awake", "k.OnEnable"},
                           {"off"}},
                      Case{"MovedToTheRootLeavesItsOwnFlag",
                           [](Tree& t) {
                             // Nothing is logged here, as k has never been active. At the root no
                             // parent holds it back any more, but its own flag does.
                             t["k"].SetActive(false);
                             t.t("k").SetParent(nullptr, false);
                           },
                           {},
                           {"off", "k"}},
                      Case{"ComponentSwitchedOnUnderAnInactiveObjectWaitsForIt",
                           [](Tree& t) {
                             // Switching the component under an inactive object runs no hook. Even
                             // Awake waits until off is switched on, and each object finishes
                             // Awake and OnEnable before its child begins.
                             t.w("k").SetEnabled(false);
                             t.w("k").SetEnabled(true);
                             EXPECT_FALSE(t.w("k").isActiveAndEnabled());
                             t["off"].SetActive(true);
                             EXPECT_TRUE(t.w("k").isActiveAndEnabled());
                           },
                           {"off.Awake", "off.OnEnable", "k.Awake", "k.OnEnable"},
                           {}},
                      Case{"HookSwitchesTheGrandparentOffWhileItComesOn",
                           [](Tree& t) {
                             t["a"].SetActive(false);
                             // Runs when a and b are on but c has not been reached. Both get
                             // OnDisable again, while c gets neither call because the outer change
                             // has to stop.
                             t.w("b").onEnable = [&t] { t["a"].SetActive(false); };
                             t["a"].SetActive(true);
                             // c never came on then, so it does now.
                             t["a"].SetActive(true);
                           },
                           {"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnEnable", "b.OnEnable",
                            "a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable", "c.OnEnable"},
                           {"off", "k"}},
                      Case{"HookMovesAChildOutWhileItsParentGoesOff",
                           [](Tree& t) {
                             // c leaves before the change gets to it. Its new parent d is active,
                             // so c stays active throughout and logs nothing.
                             t.w("b").onDisable = [&t] { t.t("c").SetParent(&t.t("d"), false); };
                             t["a"].SetActive(false);
                           },
                           {"a.OnDisable", "b.OnDisable"},
                           {"a", "b", "off", "k"}},
                      Case{"HookMovesAnObjectInWhileItsNewParentGoesOff",
                           [](Tree& t) {
                             // The move itself puts e under an inactive parent, so e goes off at
                             // once, before b. When the outer change then comes down through b, it
                             // must not switch e off a second time.
                             t.w("a").onDisable = [&t] { t.t("e").SetParent(&t.t("b"), false); };
                             t["a"].SetActive(false);
                           },
                           {"a.OnDisable", "e.OnDisable", "b.OnDisable", "c.OnDisable"},
                           {"a", "b", "c", "e", "off", "k"}},
                      Case{"HookDestroysAChildWhileItsParentGoesOff",
                           [](Tree& t) {
                             // Destroy takes effect only at the end of a frame. Until then c
                             // follows its parent off and on like any other object, and the frame
                             // below brings its last OnDisable and OnDestroy.
                             t.w("b").onDisable = [&t] { eng::Destroy(&t["c"]); };
                             t["a"].SetActive(false);
                             t["a"].SetActive(true);
                             t.world->Frames(1);
                           },
                           {"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnEnable", "b.OnEnable",
                            "c.OnEnable", "c.OnDisable", "c.OnDestroy"},
                           {"off", "k"}},
                      Case{"DestroyingAParentWhileAHookSwitchesAnotherOff",
                           [](Tree& t) {
                             // The inner change to d and e runs to its end in the middle of b's
                             // removal, between b.OnDisable and b.OnDestroy. Removal goes object
                             // by object from a down, each one disabled and destroyed before the
                             // next.
                             t.w("b").onDisable = [&t] { t["d"].SetActive(false); };
                             eng::Destroy(&t["a"]);
                             t.world->Frames(1);
                           },
                           {"a.OnDisable", "a.OnDestroy", "b.OnDisable", "d.OnDisable",
                            "e.OnDisable", "b.OnDestroy", "c.OnDisable", "c.OnDestroy"},
                           {"d", "e", "off", "k"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
