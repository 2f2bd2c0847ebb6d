// The floating power-up, the plain collectible and the dragon's relay.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/platform/Haptics.h"
#include "tests/support/CaseName.h"
#include "tests/track/TrackRig.h"
#include "track/DragonKIll.h"
#include "track/Powerup.h"
#include "track/PrefabMover.h"

namespace {

using test::HubCall;
using test::TrackRig;

// Covers what happens when a body touches a pick-up, how the power-up bobs, and how an animation
// event becomes a game event. PrefabMover passes its element on through an OnPowerupPickup call,
// which the rig records in calls, and the player ends up with that power; Powerup only deactivates
// itself. Contacts come either from the runner running into a trigger box at z 3 or from a direct
// OnTriggerEnter. The dragon test needs no contact: its animator's clip event reaches DragonKIll,
// which raises DragonKill.
PrefabMover* PowerUpAt(const glm::vec3& at, PowerType element) {
  eng::GameObject* go = TrackRig::TriggerBox("PowerUp", at);
  return test::AddSet<PrefabMover>(go, [&](PrefabMover& m) {
    m.powerType = element;
    m.easeType = eng::Ease::Linear;
  });
}

class PowerUpPerElement : public ::testing::TestWithParam<PowerType> {};

TEST_P(PowerUpPerElement, RunningThroughGivesItsElementOnce) {
  TrackRig rig;
  // The counter is not reset here, so only the difference from this point on is compared.
  const int pulses = eng::haptics::PulsesPlayed();
  PrefabMover* up = PowerUpAt({0, 0, 3}, GetParam());
  eng::Ref<eng::GameObject> go = &up->gameObject();
  rig.Run();
  rig.Seconds(1.0f);  // through it at 7 units per second

  // Comparing the whole list shows that one call was recorded, with the element's name as its
  // payload, and nothing besides it.
  EXPECT_EQ(rig.calls, (std::vector<HubCall>{{"OnPowerupPickup", PowerTypeName(GetParam())}}));
  EXPECT_EQ(rig.player->currentPower, GetParam());
  EXPECT_NEAR(rig.player->currentPowerValue, rig.player->powerupScore, 1e-6f);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(eng::haptics::PulsesPlayed() - pulses, eng::haptics::IsEnabled() ? 1 : 0);

  // The runner's body reaching it again (a second collider, a late report) counts nothing.
  up->OnTriggerEnter(*rig.mover);
  EXPECT_EQ(rig.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Elements, PowerUpPerElement,
                         ::testing::Values(PowerType::Fire, PowerType::Water, PowerType::Lightning,
                                           PowerType::Heart),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in a case name and
                           // wants each one unique, so the element names the case.
                           return test::CaseName(PowerTypeName(info.param));
                         });

TEST(PowerUp, OnlyTheRunnersBodyTakesIt) {
  TrackRig rig;
  PrefabMover* up = PowerUpAt({0, 0, 3}, PowerType::Rock);
  eng::GameObject* demon = eng::GameObject::Create("Demon");
  up->OnTriggerEnter(*demon->AddComponent<eng::SphereCollider>());
  EXPECT_TRUE(rig.calls.empty());
  EXPECT_TRUE(up->gameObject().activeSelf());
}

TEST(PowerUp, VibrationOffTakesItWithoutAPulse) {
  TrackRig rig;
  const bool was = eng::haptics::IsEnabled();
  eng::haptics::SetEnabled(false);
  const int pulses = eng::haptics::PulsesPlayed();
  PrefabMover* up = PowerUpAt({0, 0, 3}, PowerType::Wind);
  up->OnTriggerEnter(*rig.mover);
  // The old setting goes back before the checks, because the ASSERT below can leave the test early
  // and would carry the change into later tests.
  eng::haptics::SetEnabled(was);
  EXPECT_EQ(rig.calls.size(), 1u);
  EXPECT_EQ(eng::haptics::PulsesPlayed(), pulses);
  auto lines = rig.world.TraceOf("haptic");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["enabled"], false);
}

TEST(PowerUp, BobsBetweenItsStartAndUpDistanceAbove) {
  TrackRig rig;
  eng::GameObject* go = eng::GameObject::Create("Bob");
  go->transform().SetPosition({1, 2, 30});
  PrefabMover* up = test::AddSet<PrefabMover>(go, [](PrefabMover& m) {
    m.upDistance = 0.5f;
    m.upDownSpeed = 1.0f;
    m.easeType = eng::Ease::Linear;
  });
  // The start height 2 plus upDistance 0.5 gives 2.5.
  EXPECT_FLOAT_EQ(up->upperPosition, 2.5f);  // taken when created
  rig.world.Frames(1);                       // first run: the bobbing starts
  auto y = [&] { return go->transform().position().y; };
  // Each leg takes one second at upDownSpeed 1: 2.25 after half a leg, 2.5 at the top, 2.0 after
  // two seconds and 2.5 again after three.
  rig.Seconds(0.5f);
  EXPECT_NEAR(y(), 2.25f, 0.02f);
  rig.Seconds(0.5f);
  EXPECT_NEAR(y(), 2.5f, 0.02f);
  rig.Seconds(1.0f);
  EXPECT_NEAR(y(), 2.0f, 0.02f);
  rig.Seconds(1.0f);
  EXPECT_NEAR(y(), 2.5f, 0.02f);
  EXPECT_EQ(go->transform().position().x, 1.0f);
  EXPECT_EQ(go->transform().position().z, 30.0f);
}

// The item carries playerTag and the body bodyTag; the item goes only when the two are equal. The
// Boss rows show that the accepted tag is read from the item and not fixed to Player.
struct CollectCase {
  const char* playerTag;
  const char* bodyTag;
  bool taken;
};
void PrintTo(const CollectCase& c, std::ostream* os) {
  *os << c.playerTag << " item, " << (*c.bodyTag ? c.bodyTag : "untagged") << " body";
}

class Collectible : public ::testing::TestWithParam<CollectCase> {};

TEST_P(Collectible, DisappearsForItsTagOnly) {
  TrackRig rig;
  const CollectCase c = GetParam();
  Powerup* item = test::AddSet<Powerup>(TrackRig::TriggerBox("Coin", {0, 0, 3}),
                                        [&](Powerup& p) { p.playerTag = c.playerTag; });
  eng::GameObject* body = eng::GameObject::Create("Body");
  body->tag = c.bodyTag;
  item->OnTriggerEnter(*body->AddComponent<eng::SphereCollider>());
  EXPECT_EQ(item->gameObject().activeSelf(), !c.taken);
  EXPECT_TRUE(rig.calls.empty());  // it gives nothing
}

INSTANTIATE_TEST_SUITE_P(Tags, Collectible,
                         ::testing::Values(CollectCase{"Player", "Player", true},
                                           CollectCase{"Player", "Ground", false},
                                           CollectCase{"Player", "", false},
                                           CollectCase{"Boss", "Boss", true},
                                           CollectCase{"Boss", "Player", false}),
                         test::PrintedName());

TEST(Collectible, TheRunnerRunningThroughCollectsIt) {
  TrackRig rig;
  // No setter is given, so the item keeps its default tag, which has to match the tag of the
  // runner's body.
  Powerup* item = test::AddSet<Powerup>(TrackRig::TriggerBox("Coin", {0, 0, 3}));
  rig.Run();
  rig.Seconds(1.0f);
  EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST(DragonRelay, TheStrikesMarkedMomentRaisesDragonKill) {
  TrackRig rig;
  int kills = 0;
  rig.game->DragonKill.Add([&] { ++kills; });
  eng::GameObject* dragon = eng::GameObject::Create("Dragon");
  // One state plays a one-second clip whose event at 0.5 names the function Die; the animator and
  // DragonKIll sit on the same object. Checks at 0.4 and 0.6 seconds bracket it.
  auto controller = eng::AnimatorController::Parse(nlohmann::json::parse(R"({
    "parameters": [],
    "clips": {"Strike": {"length": 1.0, "curves": [], "events": [{"t": 0.5, "function": "Die"}]}},
    "layers": [{"name": "Base Layer", "entry": "Strike",
                "states": [{"name": "Strike", "clip": "Strike"}]}]})"),
                                                   "dragon.json");
  test::AddSet<eng::Animator>(dragon, [&](eng::Animator& a) { a.controller = controller; });
  dragon->AddComponent<DragonKIll>();
  rig.Seconds(0.4f);
  EXPECT_EQ(kills, 0);
  rig.Seconds(0.2f);
  EXPECT_EQ(kills, 1);
  // The total of 1.6 seconds passes 1.5, where a looping clip would have raised the event again.
  rig.Seconds(1.0f);  // the strike plays once
  EXPECT_EQ(kills, 1);
}

}  // namespace
