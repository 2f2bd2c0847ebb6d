// Elemental portals and their groups.

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/track/TrackRig.h"
#include "track/Portal.h"

namespace {

using test::HubCall;
using test::TrackRig;

// A portal gate with a frame of `color`, a visual to shrink, and a trigger box
// `width` wide at `at`.
Portal* PortalAt(const glm::vec3& at, PowerType element, const glm::vec4& color,
                 float width = 2.0f) {
  eng::GameObject* go =
      TrackRig::TriggerBox(std::string("Portal ") + PowerTypeName(element), at, {width, 3, 0.5f});
  eng::GameObject* visual = test::ChildOf(go, "Visual");
  auto* frame = visual->AddComponent<eng::MeshRenderer>();
  auto shared = std::make_shared<eng::Material>(eng::Material::Shader::Lit);
  shared->SetColor("_BaseColor", color);
  frame->sharedMaterials = {shared};
  return test::AddSet<Portal>(go, [&](Portal& p) {
    p.powerType = element;
    p.scaleTransform = &visual->transform();
    p.currentMaterial = frame;
  });
}

void Group(const std::vector<Portal*>& portals) {
  for (Portal* p : portals)
    for (Portal* q : portals)
      if (p != q) p->disablePortals.emplace_back(q);
}

const glm::vec4 kBlue{0.25f, 0.5f, 1, 1};
const glm::vec4 kRed{1, 0.25f, 0, 1};
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

TEST(Portal, PassingRaisesTheColourThenTheElementAndShrinksAway) {
  TrackRig rig;
  Portal* portal = PortalAt({0, 0, 3}, PowerType::Water, kBlue);
  EXPECT_EQ(portal->mainColor, kBlue);  // read from the frame when created
  rig.Run();
  rig.Seconds(0.5f);  // into it at 7 units per second
  EXPECT_EQ(rig.calls,
            (std::vector<HubCall>{{"OnStyleChoose", "0.25 0.5 1 1"}, {"OnPortalPickup", "Water"}}));
  EXPECT_EQ(rig.player->currentPower, PowerType::Water);
  EXPECT_NEAR(rig.player->currentPowerValue, rig.player->portalScore, 1e-6f);
  EXPECT_TRUE(portal->disabled);
  rig.Seconds(0.25f);
  EXPECT_EQ(portal->scaleTransform->localScale(), glm::vec3(0.0f));
  EXPECT_TRUE(portal->gameObject().activeSelf());  // still stands, shrunk
}

TEST(Portal, ShrinksOverAFifthOfASecond) {
  TrackRig rig;
  Portal* portal = PortalAt({0, 0, 30}, PowerType::Fire, kRed);
  portal->OnTriggerEnter(*rig.mover);
  rig.world.Frames(1);  // a tween moves from the frame after it was made
  rig.Seconds(0.1f);
  const float half = portal->scaleTransform->localScale().x;
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 0.5f);  // out-quad: past half way at half time
  rig.Seconds(0.1f);
  EXPECT_EQ(portal->scaleTransform->localScale(), glm::vec3(0.0f));
}

TEST(Portal, ATakenPortalCountsNothingWhenSteeredBackInto) {
  TrackRig rig;
  Portal* portal = PortalAt({0, 0, 3}, PowerType::Fire, kRed);
  rig.Run();
  rig.Seconds(1.0f);  // through
  ASSERT_EQ(rig.calls.size(), 2u);
  // Back into it: the runner leaves and enters again.
  rig.runner->transform().SetPosition({0, 0, 3});
  rig.Seconds(0.1f);
  portal->OnTriggerEnter(*rig.mover);
  EXPECT_EQ(rig.calls.size(), 2u);
  EXPECT_NEAR(rig.player->currentPowerValue, rig.player->portalScore, 1e-6f);
}

TEST(Portal, OnlyTheRunnersBodyPassesIt) {
  TrackRig rig;
  Portal* portal = PortalAt({0, 0, 30}, PowerType::Fire, kRed);
  eng::GameObject* boss = eng::GameObject::Create("Boss");
  boss->tag = "Boss";
  portal->OnTriggerEnter(*boss->AddComponent<eng::SphereCollider>());
  EXPECT_TRUE(rig.calls.empty());
  EXPECT_FALSE(portal->disabled);
}

TEST(Portal, ASwitchedOffPortalIgnoresTheRunner) {
  TrackRig rig;
  Portal* portal = PortalAt({0, 0, 30}, PowerType::Fire, kRed);
  portal->Disable();
  portal->OnTriggerEnter(*rig.mover);
  EXPECT_TRUE(rig.calls.empty());
  EXPECT_EQ(portal->scaleTransform->localScale(), glm::vec3(1.0f));
}

// Which portal of a group of `count` side by side the runner takes, and that
// every other one is switched off and gives nothing afterwards.
struct GroupCase {
  const char* what;
  int count;
  int taken;  // the portal the runner steers into
};
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.what;
}

class PortalGroup : public ::testing::TestWithParam<GroupCase> {};

TEST_P(PortalGroup, TakingOneSwitchesOffTheOthers) {
  const GroupCase c = GetParam();
  TrackRig rig;
  const PowerType elements[] = {PowerType::Fire, PowerType::Water, PowerType::Rock};
  const glm::vec4 colors[] = {kRed, kBlue, kGrey};
  std::vector<Portal*> group;
  for (int i = 0; i < c.count; ++i)
    group.push_back(PortalAt({3.0f * static_cast<float>(i - 1), 0, 3}, elements[i], colors[i]));
  Group(group);
  rig.runner->transform().SetPosition({3.0f * static_cast<float>(c.taken - 1), 0, 0});
  rig.Run();
  rig.Seconds(1.0f);
  EXPECT_EQ(rig.calls,
            (std::vector<HubCall>{{"OnStyleChoose", rig.calls.at(0).payload},
                                  {"OnPortalPickup", PowerTypeName(elements[c.taken])}}));
  for (Portal* p : group) EXPECT_TRUE(p->disabled) << p->gameObject().name;
  for (Portal* p : group) p->OnTriggerEnter(*rig.mover);
  EXPECT_EQ(rig.calls.size(), 2u);
  rig.Seconds(0.3f);
  for (int i = 0; i < c.count; ++i)  // only the taken one shrinks
    EXPECT_EQ(group[i]->scaleTransform->localScale().x, i == c.taken ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Groups, PortalGroup,
                         ::testing::Values(GroupCase{"TwoLeft", 2, 0}, GroupCase{"TwoRight", 2, 1},
                                           GroupCase{"ThreeMiddle", 3, 1},
                                           GroupCase{"ThreeRight", 3, 2}),
                         test::PrintedName());

TEST(PortalGroup, TwoTouchedInTheSamePhysicsStepGiveOneElement) {
  TrackRig rig;
  // Two portals meeting in the middle of the track: the runner runs along the seam.
  Portal* left = PortalAt({-1, 0, 3}, PowerType::Fire, kRed);
  Portal* right = PortalAt({1, 0, 3}, PowerType::Water, kBlue);
  Group({left, right});
  rig.Run();
  rig.Seconds(1.0f);
  ASSERT_EQ(rig.calls.size(), 2u);
  EXPECT_EQ(rig.calls[0].name, "OnStyleChoose");
  EXPECT_EQ(rig.calls[1].name, "OnPortalPickup");
  EXPECT_TRUE(left->disabled);
  EXPECT_TRUE(right->disabled);
  rig.Seconds(0.3f);
  // Exactly one of them was taken.
  EXPECT_EQ((left->scaleTransform->localScale().x == 0.0f) +
                (right->scaleTransform->localScale().x == 0.0f),
            1);
}

TEST(PortalGroup, PortalsWithoutListsCanAllBeTaken) {
  TrackRig rig;
  Portal* left = PortalAt({-1, 0, 3}, PowerType::Fire, kRed);
  Portal* right = PortalAt({1, 0, 3}, PowerType::Fire, kRed);
  rig.Run();
  rig.Seconds(1.0f);
  EXPECT_EQ(rig.calls.size(), 4u);
  EXPECT_TRUE(left->disabled);
  EXPECT_TRUE(right->disabled);
  EXPECT_NEAR(rig.player->currentPowerValue, 2 * rig.player->portalScore, 1e-6f);
}

}  // namespace
