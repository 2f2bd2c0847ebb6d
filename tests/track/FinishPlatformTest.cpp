// The multiplier platform and its walls: segments numbered and coloured
// along the platform, the wall placed by the finale's result and burst once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameC.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "fight/Boss.h"
#include "fight/FinaleController.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameCore.h"
#include "track/Brick.h"
#include "track/FinishMain.h"
#include "track/Wall.h"
#include "ui/MenuUI.h"

namespace {

// Sets up the controller, finale, menu and a tagged enemy that the platform and wall parts work
// with, and notes what they raise: multipliers in `reported`, wall crashes in `wallHits`. Tests
// build a platform or wall, run one frame so that it can start up, then call its trigger handlers
// directly, with no need to steer bodies into each other.
class Platform : public ::testing::Test {
 protected:
  Platform() {
    world.Boot();
    core = test::SpawnGameCore();
    finale = test::Spawn<FinaleController>("Finale");
    menu = test::Spawn<MenuUI>("Menu");
    menu->OnSetMultiplier.Add([this](float m) { reported.push_back(m); });
    core.game->WallHit.Add([this] { ++wallHits; });
    enemy = eng::GameObject::Create("Enemy");
    enemy->tag = "Boss";
    enemyBody = enemy->AddComponent<eng::BoxCollider>();
    boss = enemy->AddComponent<Boss>();
  }
  // Lays the segments out along z with the last one exactly at endPosZ, so places run from 0 to 1.
  // Eleven segments 40 apart end at 400, and segment 5 at 200 is at place 0.5.
  FinishMain* MakePlatform(int segments, float step = 40.0f) {
    eng::GameObject* go = eng::GameObject::Create("Platform");
    auto* main = go->AddComponent<FinishMain>();
    main->startPosZ = 0.0f;
    main->endPosZ = step * static_cast<float>(segments - 1);
    // Simple ramps make a colour tell its place: at t the platform colour is grey t and the active
    // colour is (1 - t, 0, t).
    main->platformGradient.keys = {{0.0f, {0, 0, 0, 1}}, {1.0f, {1, 1, 1, 1}}};
    main->colorGradient.keys = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}};
    for (int i = 0; i < segments; ++i) {
      eng::GameObject* s = eng::GameObject::Create("Segment " + std::to_string(i));
      s->transform().SetPosition({0, 0, step * static_cast<float>(i)});
      auto* r = s->AddComponent<eng::MeshRenderer>();
      // Two materials because the tests read the colour of the second, and new ones for each
      // segment so that no two segments share a colour.
      r->sharedMaterials = {std::make_shared<eng::Material>(), std::make_shared<eng::Material>()};
      main->finishSegments.emplace_back(s->AddComponent<FinishSegment>());
    }
    return main;
  }
  // Builds three bricks side by side at x -1, 0 and 1, and a sign. The bricks start kinematic, so
  // they hold still until the burst lets them go.
  Wall* MakeWall() {
    eng::GameObject* go = eng::GameObject::Create("Wall");
    auto* wall = go->AddComponent<Wall>();
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* b = eng::GameObject::Create("Brick");
      b->transform().SetParent(&go->transform(), false);
      b->transform().SetLocalPosition({static_cast<float>(i) - 1.0f, 0.5f, 0});
      auto* rb = b->AddComponent<eng::Rigidbody>();
      rb->isKinematic = true;
      b->AddComponent<eng::BoxCollider>();
      wall->bricks.emplace_back(rb);
    }
    eng::GameObject* sign = eng::GameObject::Create("Sign");
    sign->transform().SetParent(&go->transform(), false);
    wall->textWall = &sign->transform();
    wall->text = sign->AddComponent<eng::Text>();
    return wall;
  }

  test::TestWorld world;
  test::GameCore core;
  FinaleController* finale = nullptr;
  MenuUI* menu = nullptr;
  eng::GameObject* enemy = nullptr;
  eng::BoxCollider* enemyBody = nullptr;
  Boss* boss = nullptr;
  std::vector<float> reported;
  int wallHits = 0;
};

TEST_F(Platform, ElevenSegmentsCountFromOneToThreeAndTakeTheirColoursByPlace) {
  FinishMain* main = MakePlatform(11);
  world.Frames(1);
  // The multiplier is 1 + 2 * place, so each of the ten steps adds 0.2: segment 5 at place 0.5
  // gives 2.0.
  const float expected[] = {1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f};
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_NEAR(main->finishSegments[i]->multiplier, expected[i], 1e-5f) << "segment " << i;
  FinishSegment* middle = main->finishSegments[5].get();
  EXPECT_EQ(middle->meshRenderer->materials()[1]->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(middle->active, glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
  // The enemy passing a segment reports it and lights it up, every time.
  FinishSegment* last = main->finishSegments[10].get();
  // Entered twice, since a segment has no once-only guard: both passes must be reported. Being at
  // place 1, it reports 3.0 and turns to the blue end of the active ramp.
  last->OnTriggerEnter(*enemyBody);
  last->OnTriggerEnter(*enemyBody);
  EXPECT_EQ(reported.size(), 2u);
  EXPECT_NEAR(reported[0], 3.0f, 1e-5f);
  EXPECT_EQ(last->meshRenderer->materials()[1]->color(), glm::vec4(0, 0, 1, 1));
}

TEST_F(Platform, SegmentsPassedAfterTheCrashDoNotChangeTheReward) {
  FinishMain* main = MakePlatform(3);
  world.Frames(1);
  main->finishSegments[1]->OnTriggerEnter(*enemyBody);
  // The crash comes between the two segments, so the single report left is the one from segment 1.
  boss->WallHit();
  main->finishSegments[2]->OnTriggerEnter(*enemyBody);  // the ragdoll slides on
  EXPECT_EQ(reported.size(), 1u);
}

struct PlacementCase {
  float totalPower, localZ;
};
// Becomes the test's name through CaseName: "power 0.5" reads Power0_5.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << "power " << c.totalPower;
}

// Platform is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WallPlacement : public Platform, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(WallPlacement, StandsAtLerpOfItsRangeByTheFinalesResult) {
  Wall* wall = MakeWall();
  world.Frames(1);
  finale->StartFinale(1.0f);
  // The power is set while the finale is running, before StopFinale settles the result. The wall
  // is read with no frame in between, so it has to be placed within these calls.
  finale->SetHitPower(GetParam().totalPower);
  finale->StopFinale();
  EXPECT_NEAR(wall->transform().localPosition().z, GetParam().localZ, 1e-3f);
}

// The range runs from 71 to 477, 406 long, so half power stands at 71 + 203 = 274.
INSTANTIATE_TEST_SUITE_P(Wall, WallPlacement,
                         ::testing::Values(PlacementCase{0.0f, 71.0f}, PlacementCase{0.5f, 274.0f},
                                           PlacementCase{1.0f, 477.0f}),
                         test::PrintedName());

TEST_F(Platform, TheSignShowsTheLatestMultiplierWithOneDecimal) {
  Wall* wall = MakeWall();
  world.Frames(1);
  const std::pair<float, const char*> cases[] = {{1.0f, "X1.0"}, {1.4f, "X1.4"}, {3.0f, "X3.0"}};
  for (const auto& c : cases) {
    // The sign is read right after the event, so its text has to change within Raise and not on a
    // later frame. The values go up as they do when the enemy passes segment after segment.
    menu->OnSetMultiplier.Raise(c.first);
    EXPECT_EQ(wall->text->text, c.second);
  }
}

TEST_F(Platform, TheWallBurstsOnceAndOnlyForTheEnemy) {
  Wall* wall = MakeWall();
  eng::GameObject* runner = eng::GameObject::Create("Runner");
  runner->tag = "Player";
  auto* runnerBody = runner->AddComponent<eng::BoxCollider>();
  world.Frames(1);
  // The runner goes first, while the wall is still whole; after the enemy's hit `triggered` would
  // be true whoever touched it.
  wall->OnTriggerEnter(*runnerBody);
  EXPECT_FALSE(wall->triggered);
  wall->OnTriggerEnter(*enemyBody);
  // The second touch must not raise WallHit again, which the count of 1 checks.
  wall->OnTriggerEnter(*enemyBody);
  EXPECT_TRUE(wall->triggered);
  EXPECT_EQ(wallHits, 1);
  for (auto& b : wall->bricks) EXPECT_FALSE(b->isKinematic);
  // 40 frames are two thirds of a second, enough for the sign's shrinking to finish.
  world.Frames(40);
  EXPECT_NEAR(wall->textWall->localScale().x, 0.0f, 1e-4f);  // the sign shrank away
}

TEST_F(Platform, ABrickTheEnemyTouchesIsKnockedForward) {
  eng::GameObject* go = eng::GameObject::Create("Brick");
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->isKinematic = true;
  // Without gravity the brick does not fall while it is watched, so its movement comes from the
  // knock.
  rb->useGravity = false;
  go->AddComponent<eng::BoxCollider>();
  auto* brick = go->AddComponent<Brick>();
  world.Frames(1);
  brick->OnTriggerEnter(*enemyBody);
  // Ten frames are a sixth of a second, so passing 0.5 from a start at 0 takes more than 3 units a
  // second on average; a slow drift would not pass.
  world.Frames(10);
  EXPECT_FALSE(rb->isKinematic);
  EXPECT_GT(go->transform().position().z, 0.5f);
}

}  // namespace
