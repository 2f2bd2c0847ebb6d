/*
 * Drives an Animator from small controller files written by each test and checks the states it
 * enters, the poses it writes, the events it fires and the errors it reports. MakeRig builds a
 * small hierarchy with an Animator and a Recorder on its root, after the test has booted a world
 * and written the controller. Tests then move time either directly with Advance, for exact steps,
 * or through whole frames of the engine loop. Controller mistakes are checked last, by loading bad
 * files and comparing the file, path and wording of the error.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/SceneFile.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Animator;
using eng::AnimatorController;

// Records the events it receives, with the step of the test in which they came.
class Recorder : public eng::AnimationEventReceiver {
 public:
  // Only "Attack" and "Win" get handlers. "Dance", used further down, has none, and that is what
  // makes it an event nobody handles.
  Recorder() {
    On("Attack", [this] { calls.push_back("Attack@" + std::to_string(step)); });
    On("Win", [this] { calls.push_back("Win@" + std::to_string(step)); });
  }
  // Set by the test before each step. It stays 0 in tests that run whole frames, so calls recorded
  // there end in "@0".
  int step = 0;
  std::vector<std::string> calls;
};

// A character with a body and an arm, animated by the controller in `file`.
struct Rig {
  // These pointers are borrowed from the world that MakeRig was given, so a Rig must not be used
  // after its TestWorld is gone.
  eng::GameObject* root = nullptr;
  eng::Transform* arm = nullptr;
  Animator* anim = nullptr;
  Recorder* events = nullptr;
};

// Needs a booted world and a controller file that has already been written, since the file is
// loaded right here.
Rig MakeRig(test::TestWorld& w, const std::string& file) {
  Rig r;
  r.root = eng::GameObject::Create("Runner");
  auto* body = eng::GameObject::Create("Body");
  // The names and the parenting matter: curves address the arm by the path "Body/Arm", relative to
  // the object that holds the Animator.
  body->transform().SetParent(&r.root->transform(), false);
  auto* arm = eng::GameObject::Create("Arm");
  arm->transform().SetParent(&body->transform(), false);
  // Placed before the controller is set, so (0, 1, 0) is the rest pose the arm returns to when no
  // clip moves it.
  arm->transform().SetLocalPosition({0, 1, 0});
  r.arm = &arm->transform();
  r.anim = r.root->AddComponent<Animator>();
  r.anim->SetController(AnimatorController::Load(w.assetsDir(), file));
  // The recorder goes on the same object as the Animator because events are delivered only there.
  r.events = r.root->AddComponent<Recorder>();
  return r;
}

// One clip of length 1 with a single event mark, played by the entry state.
std::string EventController(float mark, bool loop, const std::string& fn = "Attack") {
  // std::to_string writes six decimals, so 0.5 becomes 0.500000. That is exact for the marks used
  // here, 0, 0.5 and 1; a mark needing more digits would be rounded.
  return R"({"clips": {"Swing": {"length": 1, "events": [{"t": )" + std::to_string(mark) +
         R"(, "function": ")" + fn + R"("}]}},
    "layers": [{"name": "Base Layer", "entry": "Swing",
                "states": [{"name": "Swing", "clip": "Swing", "loop": )" +
         (loop ? "true" : "false") + "}]}]}";
}

// The clip is always one second long, so mark, step and time can be compared directly. Listing one
// step twice in the expected calls means two firings within that step.
struct EventCase {
  const char* name;
  bool loop;
  float mark;
  float step;
  int steps;
  std::vector<std::string> expected;  // "Attack@<step during which it fired>"
};

class AnimationEventTest : public ::testing::TestWithParam<EventCase> {};

// A step includes its start but not its end: with steps of 0.125, step 4 ends on 0.5 and step 5
// fires. The end of a clip that does not loop is the exception, as no later step would pass it.
// One step may cross several loops: 2.75 passes 0.5, 1.5 and 2.5 and fires three times. A looping
// mark at 1 waits for the step that starts there, so steps of 0.25 fire it in steps 5 and 9.
TEST_P(AnimationEventTest, FiresOncePerPassWhenPlaybackPassesTheMark) {
  const EventCase& c = GetParam();
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/E.json", EventController(c.mark, c.loop));
  Rig r = MakeRig(w, "animators/E.json");
  for (int i = 1; i <= c.steps; ++i) {
    // Numbered before the advance, because the handlers run during it and read this value.
    r.events->step = i;
    r.anim->Advance(c.step);
  }
  // Comparing the whole list catches missing and extra calls as well as calls in the wrong step.
  EXPECT_EQ(r.events->calls, c.expected);
}

// Steps are binary fractions so that "lands exactly on the mark" is exact.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEventTest,
    ::testing::Values(
        // Step 4 ends exactly at 0.5; the mark fires once, in step 5.
        EventCase{"LandsOnMark", false, 0.5f, 0.125f, 16, {"Attack@5"}},
        EventCase{"StepSpansMark", false, 0.5f, 0.375f, 6, {"Attack@2"}},
        EventCase{"OneLongStep", false, 0.5f, 3.0f, 2, {"Attack@1"}},
        EventCase{"MarkAtStart", false, 0.0f, 0.25f, 8, {"Attack@1"}},
        // The last moment of a clip that does not loop fires when play gets there.
        EventCase{"MarkAtEndOnce", false, 1.0f, 0.25f, 12, {"Attack@4"}},
        EventCase{
            "LoopFiresEachLoop", true, 0.5f, 0.125f, 24, {"Attack@5", "Attack@13", "Attack@21"}},
        EventCase{
            "LoopStepSpansTwoLoops", true, 0.5f, 2.75f, 1, {"Attack@1", "Attack@1", "Attack@1"}},
        EventCase{"LoopMarkAtStart", true, 0.0f, 0.25f, 9, {"Attack@1", "Attack@5", "Attack@9"}},
        EventCase{"LoopMarkAtEnd", true, 1.0f, 0.25f, 9, {"Attack@5", "Attack@9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorTest, EventsComeThroughTheFrameLoopAndOnlyToReceiversOnTheSameObject) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/E.json", EventController(0.5f, false, "Win"));
  Rig r = MakeRig(w, "animators/E.json");
  // A second recorder on an unrelated object. It handles "Win" too, so only the place it sits
  // keeps it from being called.
  auto* other = eng::GameObject::Create("Other")->AddComponent<Recorder>();
  w.Frames(29);  // 0.483 s
  EXPECT_TRUE(r.events->calls.empty());
  // 31 frames of 1/60 s make about 0.517 s, just past the mark at 0.5.
  w.Frames(2);
  EXPECT_EQ(r.events->calls, (std::vector<std::string>{"Win@0"}));
  EXPECT_TRUE(other->calls.empty());

  // Game time, not real time: at half speed the same clip takes twice as long.
  r.anim->Play("Swing");
  r.events->calls.clear();
  // Each frame now advances the clip by 1/120 s. 58 frames again reach only 0.483 s, and the 4
  // after them bring it to about 0.517 s.
  w.engine().time.timeScale = 0.5f;
  w.Frames(58);
  EXPECT_TRUE(r.events->calls.empty());
  w.Frames(4);
  EXPECT_EQ(r.events->calls.size(), 1u);
}

TEST(AnimatorTest, AnEventNobodyHandlesIsLogged) {
  test::TestWorld w;
  w.Boot();
  // A mark at 0 fires in the very first step, so one short advance is enough.
  w.WriteAsset("animators/E.json", EventController(0.0f, false, "Dance"));
  Rig r = MakeRig(w, "animators/E.json");
  r.anim->Advance(0.1f);
  auto logs = w.TraceOf("log");
  ASSERT_FALSE(logs.empty());
  // Only the quoted function name is looked for in the latest log line, so the rest of the message
  // may change.
  EXPECT_NE(logs.back()["line"].get<std::string>().find("\"Dance\""), std::string::npos);
}

// Idle -> Punch on the "Punch" trigger; Punch -> Kick on "Punch" as well;
// a second layer also leaves Idle on "Punch".
const char* kTwoTakers = R"({
  "parameters": [{"name": "Punch", "type": "trigger"}],
  "layers": [
    {"name": "Base Layer", "entry": "Idle",
     "states": [{"name": "Idle"}, {"name": "Punch"}, {"name": "Kick"}],
     "transitions": [{"from": "Idle", "to": "Punch", "conditions": [{"param": "Punch"}]},
                     {"from": "Punch", "to": "Kick", "conditions": [{"param": "Punch"}]}]},
    {"name": "Face", "entry": "Calm",
     "states": [{"name": "Calm"}, {"name": "Angry"}],
     "transitions": [{"from": "Calm", "to": "Angry", "conditions": [{"param": "Punch"}]}]}]})";

TEST(AnimatorTest, ATriggerIsConsumedByExactlyOneTransition) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/T.json", kTwoTakers);
  Rig r = MakeRig(w, "animators/T.json");
  // Both layers have a transition waiting for this one trigger, and so does the Punch state that
  // the first layer is about to enter.
  r.anim->SetTrigger("Punch");
  EXPECT_TRUE(r.anim->IsTriggerSet("Punch"));
  r.anim->Advance(0.1f);
  EXPECT_EQ(r.anim->CurrentStateName(0), "Punch");
  EXPECT_EQ(r.anim->CurrentStateName(1), "Calm");  // the first layer took it
  EXPECT_FALSE(r.anim->IsTriggerSet("Punch"));
  // No trigger is set now, so the layer would reach Kick only if the earlier trigger were still
  // alive.
  r.anim->Advance(0.1f);
  EXPECT_EQ(r.anim->CurrentStateName(0), "Punch");  // not chained on to Kick
  // Setting the trigger again lets the Punch to Kick transition fire, which shows that the
  // transition itself works and was only missing its trigger.
  r.anim->SetTrigger("Punch");
  r.anim->Advance(0.1f);
  EXPECT_EQ(r.anim->CurrentStateName(0), "Kick");

  // ResetTrigger takes a waiting trigger back.
  r.anim->Play("Base Layer.Idle");
  r.anim->SetTrigger("Punch");
  r.anim->ResetTrigger("Punch");
  // Had the trigger survived the reset, this step would have led from Idle to Punch.
  r.anim->Advance(0.1f);
  EXPECT_EQ(r.anim->CurrentStateName(0), "Idle");
}

// Punch (0.5 s, once) goes back to Idle at its end; Hit from any state needs
// the "Hit" trigger and re-enters itself; Dodge from any state does not.
const char* kFight = R"({
  "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Dodge", "type": "trigger"},
                 {"name": "Punch", "type": "trigger"}],
  "clips": {"Punch": {"length": 0.5}, "Hit": {"length": 1}},
  "layers": [{"name": "Base Layer", "entry": "Idle",
    "states": [{"name": "Idle"}, {"name": "Punch", "clip": "Punch"}, {"name": "Hit", "clip": "Hit"},
               {"name": "Dodge", "clip": "Hit"}],
    "transitions": [
      {"from": "Any State", "to": "Hit", "conditions": [{"param": "Hit"}], "toSelf": true},
      {"from": "Any State", "to": "Dodge", "conditions": [{"param": "Dodge"}]},
      {"from": "Idle", "to": "Punch", "conditions": [{"param": "Punch"}]},
      {"from": "Punch", "to": "Idle", "exitTime": 1},
      {"from": "Hit", "to": "Punch", "conditions": [{"param": "Punch"}], "exitTime": 0.75}]}]})";

TEST(AnimatorTest, ExitTimesAndAnyStateTransitions) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/F.json", kFight);
  Rig r = MakeRig(w, "animators/F.json");
  r.anim->SetTrigger("Punch");
  // The transition is taken at the start of the step and the new state then plays the whole step.
  // After this call Punch is 0.25 s in, halfway through its 0.5 s clip.
  r.anim->Advance(0.25f);
  r.anim->Advance(0.25f);
  EXPECT_EQ(r.anim->CurrentStateName(), "Punch");
  // The clip has reached its end exactly, yet the state is still Punch. An exit time reached by
  // the end of one step is acted on by the next.
  EXPECT_FLOAT_EQ(r.anim->NormalizedTime(), 1.0f);
  r.anim->Advance(0.25f);
  EXPECT_EQ(r.anim->CurrentStateName(), "Idle");

  // Any State re-enters Hit from its start when it may lead to itself.
  r.anim->SetTrigger("Hit");
  r.anim->Advance(0.5f);
  EXPECT_EQ(r.anim->CurrentStateName(), "Hit");
  r.anim->SetTrigger("Hit");
  // Re-entry starts the clip over, so the time is 0.125. Had Hit simply played on it would be 0.5
  // + 0.125 = 0.625.
  r.anim->Advance(0.125f);
  EXPECT_EQ(r.anim->CurrentStateName(), "Hit");
  EXPECT_FLOAT_EQ(r.anim->NormalizedTime(), 0.125f);

  // A trigger waits, set, until its transition may fire (here: at 3/4 of Hit).
  r.anim->SetTrigger("Punch");
  // 0.125 + 0.625 = 0.75, exactly the exit time, but it is reached only at the end of this step.
  // The transition has to wait for the next one.
  r.anim->Advance(0.625f);
  EXPECT_EQ(r.anim->CurrentStateName(), "Hit");
  EXPECT_TRUE(r.anim->IsTriggerSet("Punch"));
  r.anim->Advance(0.25f);
  EXPECT_EQ(r.anim->CurrentStateName(), "Punch");
  EXPECT_FALSE(r.anim->IsTriggerSet("Punch"));

  // Dodge does not re-enter itself: its trigger stays set while in Dodge.
  r.anim->SetTrigger("Dodge");
  // Punch is left for Dodge, which plays this whole step. Dodge uses the one-second clip, so its
  // normalized time is now 0.5.
  r.anim->Advance(0.5f);
  r.anim->SetTrigger("Dodge");
  r.anim->Advance(0.25f);
  EXPECT_EQ(r.anim->CurrentStateName(), "Dodge");
  // 0.5 + 0.25 = 0.75 shows that Dodge played on. A re-entry would have given 0.25.
  EXPECT_FLOAT_EQ(r.anim->NormalizedTime(), 0.75f);
  EXPECT_TRUE(r.anim->IsTriggerSet("Dodge"));
}

// With the default parameters none of these conditions hold, so Idle stays until a case changes
// something. The order of the transitions matters, because Run and Fast can hold at the same time
// and the first in the file wins. No transition leaves the other states, so a single step settles
// the outcome.
const char* kConditions = R"({
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "Stance", "type": "int", "default": 1},
                 {"name": "Speed", "type": "float", "default": 0.5}],
  "layers": [{"name": "Base Layer", "entry": "Idle",
    "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Stance3"}, {"name": "High"},
               {"name": "Low"}, {"name": "Fast"}, {"name": "Slow"}],
    "transitions": [
      {"from": "Idle", "to": "Run", "conditions": [{"param": "Run", "equals": true}, {"param": "Stance", "equals": 1}]},
      {"from": "Idle", "to": "Stance3", "conditions": [{"param": "Stance", "equals": 3}]},
      {"from": "Idle", "to": "High", "conditions": [{"param": "Stance", "greater": 3}]},
      {"from": "Idle", "to": "Low", "conditions": [{"param": "Stance", "less": 0}]},
      {"from": "Idle", "to": "Fast", "conditions": [{"param": "Speed", "greater": 2}]},
      {"from": "Idle", "to": "Slow", "conditions": [{"param": "Speed", "less": 0.25}]}]}]})";

// Values for all three parameters and the state that one step must lead to. "Idle" means that no
// transition was allowed to fire.
struct ConditionCase {
  const char* name;
  bool run;
  int stance;
  float speed;
  const char* state;
};

class AnimatorConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditionTest, TheFirstTransitionWhoseConditionsAllHoldFires) {
  const ConditionCase& c = GetParam();
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/C.json", kConditions);
  Rig r = MakeRig(w, "animators/C.json");
  // All three are set before the one advance. Conditions are looked at during that step, so the
  // order of the setters does not matter.
  r.anim->SetBool("Run", c.run);
  r.anim->SetInteger("Stance", c.stance);
  r.anim->SetFloat("Speed", c.speed);
  EXPECT_EQ(r.anim->GetBool("Run"), c.run);
  EXPECT_EQ(r.anim->GetInteger("Stance"), c.stance);
  EXPECT_FLOAT_EQ(r.anim->GetFloat("Speed"), c.speed);
  r.anim->Advance(0.1f);
  EXPECT_EQ(r.anim->CurrentStateName(), c.state);
}

// The cases sit on the edges of the rules. Stance 0 is not less than 0, so it stays Idle. Run with
// stance 2 meets only one of two conditions and stays too. In the last case Run with stance 1 and
// a speed of 9 above 2 both hold, and Run is listed first.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorConditionTest,
                         ::testing::Values(ConditionCase{"Defaults", false, 1, 0.5f, "Idle"},
                                           ConditionCase{"BoolAndInt", true, 1, 0.5f, "Run"},
                                           ConditionCase{"BoolWithoutInt", true, 2, 0.5f, "Idle"},
                                           ConditionCase{"IntEquals", false, 3, 0.5f, "Stance3"},
                                           ConditionCase{"IntGreater", false, 4, 0.5f, "High"},
                                           ConditionCase{"IntLess", false, -1, 0.5f, "Low"},
                                           ConditionCase{"IntZeroIsNotLess", false, 0, 0.5f,
                                                         "Idle"},
                                           ConditionCase{"FloatGreater", false, 1, 2.5f, "Fast"},
                                           ConditionCase{"FloatLess", false, 1, 0.0f, "Slow"},
                                           ConditionCase{"FileOrderWins", true, 1, 9.0f, "Run"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorTest, UnknownOrMistypedParametersAreIgnoredWithAWarning) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/C.json", kConditions);
  Rig r = MakeRig(w, "animators/C.json");
  // Both calls must leave the animator as it was: this one names a parameter of another type, the
  // next one a name the controller does not have.
  r.anim->SetBool("Stance", true);  // an int, not a bool
  r.anim->SetTrigger("Jump");
  EXPECT_EQ(r.anim->GetInteger("Stance"), 1);
  // One log line for each refused call. The exact count also means that booting and loading the
  // controller logged nothing here.
  EXPECT_EQ(w.TraceOf("log").size(), 2u);
}

// Two layers with a few states each; the arm's pose tells which state plays.
const char* kPoses = R"({
  "clips": {
    "Raise": {"curves": [
      {"path": "Body/Arm", "property": "localPosition", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 1, "value": [2, 4, 0]}]},
      {"path": "Body/Arm", "property": "localRotation", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 1, "value": [0, 90, 0]}]},
      {"path": "", "property": "localScale", "keys": [{"t": 0, "value": [1, 1, 1]}, {"t": 0.5, "value": [3, 3, 3]}]}]},
    "Hold": {"curves": [{"path": "Body/Arm", "property": "localPosition", "keys": [{"t": 0, "value": [0, 7, 0]}]}]},
    "Point": {"length": 1, "curves": [{"path": "Body/Arm", "property": "localPosition", "keys": [{"t": 0, "value": [5, 5, 5]}]}]}},
  "layers": [
    {"name": "Base Layer", "entry": "Raise",
     "states": [{"name": "Raise", "clip": "Raise", "loop": true}, {"name": "Floating"}, {"name": "Hold", "clip": "Hold"}]},
    {"name": "Upper Body", "entry": "Rest", "states": [{"name": "Rest"}, {"name": "Point", "clip": "Point"}]}]})";

TEST(AnimatorTest, AClipPutsPartsAtTheInterpolatedPose) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/P.json", kPoses);
  Rig r = MakeRig(w, "animators/P.json");
  // At a quarter of the clip the arm is at 2 * 0.25 = 0.5 and 4 * 0.25 = 1, turned by 90 * 0.25 =
  // 22.5 degrees. The scale curve ends at 0.5 s, so it is already halfway from 1 to 3, at 2. Its
  // empty path means the animator's own object.
  r.anim->Advance(0.25f);
  EXPECT_NEAR(r.arm->localPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(r.arm->localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(r.arm->localEulerAngles().y, 22.5f, 1e-3f);
  EXPECT_NEAR(r.root->transform().localScale().x, 2.0f, 1e-5f);
  r.anim->Advance(0.5f);  // 0.75: past the scale curve's last key, which holds
  EXPECT_NEAR(r.arm->localPosition().x, 1.5f, 1e-5f);
  EXPECT_NEAR(r.root->transform().localScale().z, 3.0f, 1e-5f);
  // The Raise clip gives no length, so wrapping at 1 s shows that its length comes from the last
  // key.
  r.anim->Advance(0.5f);  // looping: 1.25 plays as 0.25
  EXPECT_NEAR(r.arm->localPosition().x, 0.5f, 1e-5f);
}

TEST(AnimatorTest, PlaySwitchesStateByLayerPathAndPartsNotAnimatedGoBackToTheirRestPose) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/P.json", kPoses);
  Rig r = MakeRig(w, "animators/P.json");
  r.anim->Advance(0.5f);
  // The text before the dot is the layer and the text after it the state. The state changes at
  // once, as the next checks show, while the pose is only looked at after another advance.
  r.anim->Play("Base Layer.Floating");
  EXPECT_TRUE(r.anim->IsInState("Base Layer.Floating"));
  EXPECT_TRUE(r.anim->IsInState("Floating"));
  EXPECT_EQ(r.anim->CurrentStateName(), "Floating");
  r.anim->Advance(0.1f);
  // Floating has no clip: the arm is where it stood before the controller moved it.
  EXPECT_EQ(r.arm->localPosition(), glm::vec3(0, 1, 0));
  // The scale has to come back as well, although it belongs to the root and not to the arm. Every
  // part that a curve moved returns to rest.
  EXPECT_EQ(r.root->transform().localScale(), glm::vec3(1, 1, 1));

  r.anim->Play("Hold");  // a bare name is looked for in every layer
  r.anim->Advance(0.1f);
  EXPECT_EQ(r.arm->localPosition(), glm::vec3(0, 7, 0));
  // Both layers now write the arm's position, Hold (0, 7, 0) and Point (5, 5, 5). The base layer
  // stays in Hold, and its value is only covered, not stopped.
  r.anim->Play("Upper Body.Point");  // a later layer writes over an earlier one
  r.anim->Advance(0.1f);
  EXPECT_EQ(r.anim->CurrentStateName(1), "Point");
  EXPECT_EQ(r.anim->CurrentStateName(0), "Hold");
  EXPECT_EQ(r.arm->localPosition(), glm::vec3(5, 5, 5));

  // Play restarts a state; an unknown one changes nothing.
  r.anim->Play("Upper Body.Point");
  // The clip was 0.1 s in before this Play. The time reads 0 without another advance, so the
  // restart takes effect at once.
  EXPECT_FLOAT_EQ(r.anim->NormalizedTime(1), 0.0f);
  // Three ways to miss: a state that exists only in another layer, a layer that does not exist,
  // and a bare name found in no layer.
  for (const char* bad : {"Base Layer.Point", "Nowhere.Hold", "Flying"}) {
    r.anim->Play(bad);
    EXPECT_EQ(r.anim->CurrentStateName(0), "Hold") << bad;
    EXPECT_EQ(r.anim->CurrentStateName(1), "Point") << bad;
  }
}

TEST(AnimatorTest, ADisabledAnimatorDoesNotAdvance) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/P.json", kPoses);
  Rig r = MakeRig(w, "animators/P.json");
  w.Frames(6);  // 0.1 s
  // Taken while the animator still runs, so that the checks after the pause compare with a pose in
  // the middle of the clip.
  glm::vec3 pose = r.arm->localPosition();
  float t = r.anim->NormalizedTime();
  r.anim->SetEnabled(false);
  // Half a second of frames. If the animator kept counting time while disabled, the final value
  // would be 0.7 and not 0.2.
  w.Frames(30);
  EXPECT_EQ(r.arm->localPosition(), pose);
  EXPECT_FLOAT_EQ(r.anim->NormalizedTime(), t);
  r.anim->SetEnabled(true);  // and it goes on from where it was
  w.Frames(6);
  // 0.1 s from before the pause plus 0.1 s after it, in a clip of 1 s.
  EXPECT_NEAR(r.anim->NormalizedTime(), 0.2f, 1e-4f);
}

TEST(AnimatorTest, DeactivatingTheObjectResetsStatesAndParameters) {
  test::TestWorld w;
  w.Boot();
  w.WriteAsset("animators/C.json", kConditions);
  Rig r = MakeRig(w, "animators/C.json");
  r.anim->SetBool("Run", true);
  // A single frame is enough for the transition to Run, which needs the bool and the default
  // stance of 1.
  w.Frames(1);
  EXPECT_EQ(r.anim->CurrentStateName(), "Run");

  r.anim->SetEnabled(false);  // the component alone: everything is kept
  r.anim->SetEnabled(true);
  EXPECT_EQ(r.anim->CurrentStateName(), "Run");

  // Unlike disabling the component, deactivating the whole object makes the animator start over.
  r.root->SetActive(false);
  r.root->SetActive(true);
  // No frame has run since the object came back, so the entry state is already restored when
  // SetActive returns.
  EXPECT_EQ(r.anim->CurrentStateName(), "Idle");
  EXPECT_FALSE(r.anim->GetBool("Run"));
  // Parameters return to the defaults in the controller file, which for Stance is 1 and not 0.
  EXPECT_EQ(r.anim->GetInteger("Stance"), 1);
}

TEST(AnimatorTest, SceneFilesNameTheControllerWhichIsReadOnce) {
  test::TestWorld w({R"({"objects": [
      {"name": "A", "components": [{"type": "Animator", "controller": "animators/C.json"}]},
      {"name": "B", "components": [{"type": "Animator", "controller": "animators/C.json"}]},
      {"name": "C", "components": [{"type": "Animator", "controller": null}]}]})"});
  // Written before the boot, since loading the scene also loads the controllers it names.
  w.WriteAsset("animators/C.json", kConditions);
  w.Boot();
  auto anims = w.engine().FindObjectsOfType<Animator>();
  ASSERT_EQ(anims.size(), 3u);
  ASSERT_NE(anims[0]->controller, nullptr);
  // Comparing the pointers shows that both animators share one loaded controller and do not hold
  // equal copies.
  EXPECT_EQ(anims[0]->controller, anims[1]->controller);
  EXPECT_EQ(anims[0]->controller->file, "animators/C.json");
  // The shared controller holds no running state: setting Run on A must leave B in Idle, even
  // though both follow the same transitions.
  anims[0]->SetBool("Run", true);
  w.Frames(1);
  EXPECT_EQ(anims[0]->CurrentStateName(), "Run");
  EXPECT_EQ(anims[1]->CurrentStateName(), "Idle");
  // With a null controller there is no state to name. The frame above also ran with this animator
  // in the scene.
  EXPECT_EQ(anims[2]->CurrentStateName(), "");
}

// The name serves as both the file name and the test name, so it must be made of letters, digits
// or underscores. The text is a std::string because many cases build it at run time with Layer.
struct BadFile {
  const char* name;
  std::string text;
  const char* path;     // JSON path of the problem
  const char* problem;  // part of the message
};

class AnimatorAssetErrorTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(AnimatorAssetErrorTest, NamesTheFileAndThePath) {
  const BadFile& c = GetParam();
  test::TestWorld w;
  std::string file = std::string("animators/") + c.name + ".json";
  // The world is not booted, as loading a controller needs only the assets folder and the file in
  // it.
  w.WriteAsset(file, c.text);
  try {
    AnimatorController::Load(w.assetsDir(), file);
    // Reached only when the load wrongly succeeds. FAIL returns from the test and throws nothing,
    // so the handler below does not mistake it for the expected error.
    FAIL() << "loaded";
  } catch (const eng::AssetError& e) {
    EXPECT_EQ(e.file(), file);
    // Compared whole and not searched for, so a path that is too short or too long fails. An empty
    // path stands for the file as a whole.
    EXPECT_EQ(e.path(), c.path);
    EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
  }
}

// A one-layer controller around the given states and transitions.
std::string Layer(const std::string& states, const std::string& transitions) {
  // The entry is fixed to "A", so the given states must include one of that name or the case would
  // fail for another reason. The trigger "Go", the bool "On" and the clip "Wave" are there for the
  // cases to refer to.
  return R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "On", "type": "bool"}],
             "clips": {"Wave": {"length": 1}},
             "layers": [{"name": "Base Layer", "entry": "A", "states": )" +
         states + R"(, "transitions": )" + transitions + "}]}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorAssetErrorTest,
    ::testing::Values(
        BadFile{"NotJson", "{", "", "not valid JSON"},
        BadFile{"NoLayers", R"({"parameters": []})", "", "missing \"layers\""},
        BadFile{"UnknownTarget",
                Layer(R"([{"name": "A"}])", R"([{"from": "A", "to": "B", "exitTime": 1}])"),
                "/layers/0/transitions/0/to", "no state is named \"B\""},
        BadFile{"UnknownSource",
                Layer(R"([{"name": "A"}])", R"([{"from": "Z", "to": "A", "exitTime": 1}])"),
                "/layers/0/transitions/0/from", "no state is named \"Z\""},
        BadFile{"UnknownClip", Layer(R"([{"name": "A", "clip": "Wav"}])", "[]"),
                "/layers/0/states/0/clip", "no clip is named \"Wav\""},
        BadFile{"UnknownEntry",
                R"({"layers": [{"name": "L", "entry": "X", "states": [{"name": "A"}]}]})",
                "/layers/0/entry", "no state is named \"X\""},
        BadFile{"MisspeltKey", Layer(R"([{"name": "A", "lop": true}])", "[]"),
                "/layers/0/states/0/lop", "unknown key"},
        BadFile{"UnknownParameter",
                Layer(R"([{"name": "A"}])",
                      R"([{"from": "A", "to": "A", "conditions": [{"param": "Jump"}]}])"),
                "/layers/0/transitions/0/conditions/0/param", "no parameter is named \"Jump\""},
        BadFile{
            "BoolGreater",
            Layer(R"([{"name": "A"}])",
                  R"([{"from": "A", "to": "A", "conditions": [{"param": "On", "greater": 1}]}])"),
            "/layers/0/transitions/0/conditions/0/greater", "only be compared with equals"},
        BadFile{
            "TriggerCompared",
            Layer(R"([{"name": "A"}])",
                  R"([{"from": "A", "to": "A", "conditions": [{"param": "Go", "equals": true}]}])"),
            "/layers/0/transitions/0/conditions/0/equals", "takes no comparison"},
        BadFile{"NeverWaits", Layer(R"([{"name": "A"}])", R"([{"from": "A", "to": "A"}])"),
                "/layers/0/transitions/0", "conditions or an exit time"},
        BadFile{
            "BadProperty",
            R"({"clips": {"Wave": {"curves": [{"property": "position", "keys": [{"t": 0, "value": [0, 0, 0]}]}]}},
                    "layers": [{"name": "L", "entry": "A", "states": [{"name": "A"}]}]})",
            "/clips/Wave/curves/0/property", "unknown property"},
        BadFile{"KeysOutOfOrder",
                R"({"clips": {"Wave": {"curves": [{"property": "localScale",
                      "keys": [{"t": 1, "value": [0, 0, 0]}, {"t": 0.5, "value": [1, 1, 1]}]}]}},
                    "layers": [{"name": "L", "entry": "A", "states": [{"name": "A"}]}]})",
                "/clips/Wave/curves/0/keys/1/t", "in order"},
        BadFile{
            "EventAfterEnd",
            R"({"clips": {"Wave": {"length": 0.5, "events": [{"t": 0.75, "function": "Attack"}]}},
                    "layers": [{"name": "L", "entry": "A", "states": [{"name": "A"}]}]})",
            "/clips/Wave/length", "after its length"},
        BadFile{"BadParameterType",
                R"({"parameters": [{"name": "X", "type": "string"}], "layers": []})",
                "/parameters/0/type", "unknown parameter type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorTest, ASceneWithABadControllerFailsToLoad) {
  test::TestWorld w;
  w.WriteAsset(
      "scenes/missing.json",
      R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "animators/No.json"}]}]})");
  w.WriteAsset(
      "scenes/broken.json",
      R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "animators/Bad.json"}]}]})");
  // The controller is valid JSON and has a layer and a state; only its entry names a state that is
  // not there. The error therefore arises inside this file and not from opening it.
  w.WriteAsset("animators/Bad.json",
               R"({"layers": [{"name": "L", "entry": "Nope", "states": [{"name": "A"}]}]})");
  // A missing file is the scene's fault, at the field naming it...
  EXPECT_EQ(eng::CheckAssetFile(w.assetsDir(), "scenes/missing.json"),
            "scenes/missing.json: /objects/0/components/0/controller: cannot open the animator "
            "controller "
            "\"animators/No.json\"");
  // ...a bad controller is the controller file's, at the place inside it.
  EXPECT_EQ(eng::CheckAssetFile(w.assetsDir(), "scenes/broken.json"),
            "animators/Bad.json: /layers/0/entry: no state is named \"Nope\"");
}

}  // namespace
