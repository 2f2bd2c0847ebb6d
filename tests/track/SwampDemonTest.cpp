// The swamp demon: its patrol, the punch that gives its element, and its death.

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "player/RagdollHandler.h"
#include "tests/support/CaseName.h"
#include "tests/track/TrackRig.h"
#include "track/SwampDemon.h"

namespace {

using test::TrackRig;

// Follows a demon from its patrol through the runner's punch to its limp fall. Demon builds the
// whole creature: a kinematic root with the trigger, a body under it with its own rigidbody, an
// animator, the ragdoll and SwampDemon itself. A contact goes through OnTriggerEnter, which hands
// the element straight to the player, switches the animator off and lets the ragdoll take over.
// The controller has one state and no transitions, so Left and Right stay set until Triggers reads
// and clears them. A patrol needs one frame after creation before it sets out.
const char* kDemonController = R"({
  "parameters": [{"name": "Left", "type": "trigger"}, {"name": "Right", "type": "trigger"}],
  "clips": {},
  "layers": [{"name": "Base Layer", "entry": "Idle", "states": [{"name": "Idle"}]}]})";

// A demon at `at` with a body that falls limp when punched, patrolling to
// `end` over `moveTime` when `moveAble`.
struct Demon {
  Demon(const glm::vec3& at, const glm::vec3& end, bool moveAble, PowerType element,
        float moveTime = 1.0f) {
    endPoint = eng::GameObject::Create("DemonEnd");
    endPoint->transform().SetPosition(end);
    go = TrackRig::TriggerBox("Demon", at, {1, 2, 1});
    // A kinematic root without gravity is moved by the patrol and not by physics; the body below
    // is the one that must be non-kinematic after a punch.
    auto* root = go->AddComponent<eng::Rigidbody>();
    root->isKinematic = true;
    root->useGravity = false;
    eng::GameObject* body = test::ChildOf(go, "Body");
    body->transform().SetLocalPosition({0, 1, 0});
    bodyRb = body->AddComponent<eng::Rigidbody>();
    bodyRb->mass = 2.0f;
    body->AddComponent<eng::SphereCollider>()->radius = 0.4f;
    renderer = body->AddComponent<eng::MeshRenderer>();
    renderer->sharedMaterials = {std::make_shared<eng::Material>()};
    animator = test::AddSet<eng::Animator>(go, [](eng::Animator& a) {
      a.controller =
          eng::AnimatorController::Parse(nlohmann::json::parse(kDemonController), "demon.json");
    });
    ragdoll = test::AddSet<RagdollHandler>(go);
    demon = test::AddSet<SwampDemon>(go, [&](SwampDemon& d) {
      d.endPosition = &endPoint->transform();
      d.moveTime = moveTime;
      d.moveAble = moveAble;
      d.powerType = element;
      d.pushWay = {0, 0.5f, 1};
      d.demonMaterial = renderer;
    });
  }
  glm::vec3 Position() const { return go->transform().position(); }
  // The patrol triggers raised since the last call, in a word: "L", "R", "LR", "".
  std::string Triggers() {
    // L is listed before R whatever order they were raised in, and both flags are cleared, so a
    // second call returns an empty string unless something new was raised.
    std::string s;
    for (const char* t : {"Left", "Right"})
      if (animator->IsTriggerSet(t)) {
        s += t[0];
        animator->ResetTrigger(t);
      }
    return s;
  }

  eng::GameObject* endPoint = nullptr;
  eng::GameObject* go = nullptr;
  eng::Rigidbody* bodyRb = nullptr;
  eng::MeshRenderer* renderer = nullptr;
  eng::Animator* animator = nullptr;
  RagdollHandler* ragdoll = nullptr;
  SwampDemon* demon = nullptr;
};

TEST(SwampDemon, PatrolsThereAndBackUntilPunched) {
  TrackRig rig;
  Demon d({-3, 0, 30}, {3, 0, 30}, true, PowerType::Bug);
  EXPECT_EQ(d.demon->startPos, glm::vec3(-3, 0, 30));
  rig.world.Frames(1);  // first run: the patrol starts out
  EXPECT_EQ(d.Triggers(), "L");
  int cycles = 0;
  // One cycle is the way out and back: the counter must stand at 1 after two seconds, so the turn
  // at the far end does not add one of its own.
  d.demon->OnRoutuineComplete.Add([&] { ++cycles; });

  rig.Seconds(1.0f);
  EXPECT_NEAR(glm::distance(d.Position(), glm::vec3(3, 0, 30)), 0.0f, 1e-3f);
  EXPECT_EQ(d.Triggers(), "R");  // turned back
  // Midway only the bounds are checked, so the test does not depend on how the patrol eases.
  rig.Seconds(0.5f);
  EXPECT_GT(d.Position().x, -3.0f);
  EXPECT_LT(d.Position().x, 3.0f);
  rig.Seconds(0.5f);
  EXPECT_NEAR(glm::distance(d.Position(), glm::vec3(-3, 0, 30)), 0.0f, 1e-3f);
  EXPECT_EQ(cycles, 1);
  EXPECT_EQ(d.Triggers(), "L");  // and out again
  rig.Seconds(1.0f);
  EXPECT_NEAR(d.Position().x, 3.0f, 1e-3f);
  EXPECT_EQ(d.Triggers(), "R");
}

TEST(SwampDemon, ADemonThatDoesNotPatrolStandsStillAndIsStillPunched) {
  TrackRig rig;
  Demon d({0, 0, 4}, {3, 0, 4}, false, PowerType::Snake);
  rig.world.Frames(1);
  // The runner is parked at z -20 for the second in which the demon must stand still, then brought
  // back to 0, from where one second at 7 units is enough to reach z 4.
  rig.runner->transform().SetPosition({0, 0, -20});
  rig.Seconds(1.0f);
  EXPECT_EQ(d.Position(), glm::vec3(0, 0, 4));
  EXPECT_EQ(d.Triggers(), "");
  rig.runner->transform().SetPosition({0, 0, 0});
  rig.Run();
  rig.Seconds(1.0f);
  EXPECT_TRUE(d.demon->dead);
  EXPECT_EQ(rig.player->currentPower, PowerType::Snake);
}

struct PunchCase {
  const char* what;
  bool raging;
  bool moveAble;
};
void PrintTo(const PunchCase& c, std::ostream* os) {
  *os << c.what;
}

class DemonPunch : public ::testing::TestWithParam<PunchCase> {};

TEST_P(DemonPunch, TheRunnerPunchesItAwayAndTakesItsElementOnce) {
  const PunchCase c = GetParam();
  TrackRig rig;
  // The trip of 2.5 units takes 4 seconds, about 0.6 per second on average, so after half a second
  // the demon is still near x 0, in the runner's way.
  Demon d({-0.5f, 0, 4}, {2, 0, 4}, c.moveAble, PowerType::Cloud, 4.0f);  // across the track
  rig.player->inRage = c.raging;  // the demon does not look at the rage mode
  rig.Run();
  rig.Seconds(0.5f);  // the runner's body reaches it
  ASSERT_TRUE(d.demon->dead);

  EXPECT_TRUE(rig.PunchSet());
  EXPECT_EQ(rig.player->currentPower, PowerType::Cloud);
  EXPECT_NEAR(rig.player->currentPowerValue, rig.player->powerupScore, 1e-6f);
  EXPECT_TRUE(rig.calls.empty());  // no pick-up event: the demon calls the runner directly
  EXPECT_FALSE(d.animator->enabled());
  EXPECT_TRUE(d.ragdoll->isRagdollEnabled);
  EXPECT_FALSE(d.bodyRb->isKinematic);

  // Pushed away along pushWay, and the patrol stopped where it stood.
  const glm::vec3 stoppedAt = d.Position();
  // Root and body are tracked apart: the body has to fly off along z while the root keeps the x at
  // which the patrol stopped.
  const glm::vec3 bodyAt = d.bodyRb->transform().position();
  rig.Seconds(0.3f);
  EXPECT_GT(d.bodyRb->transform().position().z, bodyAt.z + 0.5f);
  // An L left over from the start of the patrol is allowed; an R would mean the demon turned back.
  EXPECT_EQ(d.Triggers().find('R'), std::string::npos);
  EXPECT_NEAR(d.Position().x, stoppedAt.x, 1e-4f);

  // The dead demon ignores further contacts: it gave its power once.
  d.demon->OnTriggerEnter(*rig.mover);
  EXPECT_NEAR(rig.player->currentPowerValue, rig.player->powerupScore, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Runners, DemonPunch,
                         ::testing::Values(PunchCase{"Patrolling", false, true},
                                           PunchCase{"Standing", false, false},
                                           PunchCase{"RunnerRaging", true, true}),
                         test::PrintedName());

TEST(SwampDemon, OnlyTheRunnersBodyPunchesIt) {
  TrackRig rig;
  Demon d({0, 0, 30}, {3, 0, 30}, false, PowerType::Fire);
  eng::GameObject* stranger = eng::GameObject::Create("Saw");
  d.demon->OnTriggerEnter(*stranger->AddComponent<eng::SphereCollider>());
  EXPECT_FALSE(d.demon->dead);
  EXPECT_TRUE(d.animator->enabled());
}

TEST(SwampDemon, ColourAndElementCanBeChanged) {
  TrackRig rig;
  Demon d({0, 0, 30}, {3, 0, 30}, false, PowerType::Fire);
  const glm::vec4 green{0.2f, 0.9f, 0.3f, 1};
  // Held before the change, because material() gives out the renderer's own copy and the shared
  // one has to stay as it was.
  const eng::MaterialPtr shared = d.renderer->sharedMaterials.at(0);
  d.demon->ChangeDemonColor(green);
  d.demon->ChangeDemonPowertype(PowerType::Bug);
  EXPECT_EQ(d.demon->newColor, green);
  EXPECT_EQ(d.renderer->material()->GetColor("_DemonMainColor"), green);
  EXPECT_EQ(shared->GetColor("_DemonMainColor"), glm::vec4(0.0f));  // its own copy
  EXPECT_EQ(d.demon->powerType, PowerType::Bug);
}

}  // namespace
