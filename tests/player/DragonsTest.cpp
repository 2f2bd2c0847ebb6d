// The finishing dragons the runner of level 1 carries: one per element, asleep
// until the victory; a summoned dragon rises behind the runner, passes over it,
// dives at the enemy's spot ahead and bites once, which knocks the enemy away.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/GameC.h"
#include "core/PowerType.h"
#include "engine/SceneFile.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "player/PlayerFxController.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GameRun.h"
#include "track/DragonKIll.h"

namespace {

PowerType Element(int i) {
  return static_cast<PowerType>(i);
}

class Dragons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.RunUntilLevelLoaded());
    run.Frames(2);
    fx = run.engine().FindObjectOfType<PlayerFxController>();
    ASSERT_NE(fx, nullptr);
    GameC::Instance()->DragonKill.Add([this] { ++kills; });
  }

  eng::GameObject* DragonOf(int i) {
    PlayerFxController::Template* slot = fx->DragonSlot(Element(i));
    return slot ? slot->get() : nullptr;
  }
  std::vector<int> ActiveDragons() {
    std::vector<int> out;
    for (int i = 0; i < kPowerTypeCount; ++i)
      if (DragonOf(i) && DragonOf(i)->activeSelf()) out.push_back(i);
    return out;
  }
  /// Lines the engine logged that name a dragon (a clip part it lacks, an unhandled event).
  std::vector<std::string> DragonWarnings() {
    std::vector<std::string> out;
    for (auto& line : run.Trace("log")) {
      const std::string text = line.dump();
      if (text.find("Dragon") != std::string::npos) out.push_back(text);
    }
    return out;
  }
  static float Seconds(int frames) { return static_cast<float>(frames) / 60.0f; }

  int kills = 0;
  test::GameRun run;
  PlayerFxController* fx = nullptr;
};

TEST_F(Dragons, EveryElementHasItsOwnSleepingDragonThatCanStrike) {
  std::set<eng::GameObject*> seen;
  for (int i = 0; i < kPowerTypeCount; ++i) {
    const std::string name = std::string(PowerTypeName(Element(i))) + "Dragon";
    SCOPED_TRACE(name);
    eng::GameObject* dragon = DragonOf(i);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->name, name);
    EXPECT_FALSE(dragon->activeSelf());
    EXPECT_EQ(dragon->transform().parent(), fx->transform().Find("Dragons"));
    EXPECT_NE(dragon->GetComponent<eng::Animator>(), nullptr);
    EXPECT_NE(dragon->GetComponent<DragonKIll>(), nullptr);
    EXPECT_TRUE(seen.insert(dragon).second) << "shared with another element";
    EXPECT_EQ(eng::CheckAssetFile(run.engine().config().assetsDir, "prefabs/fx/" + name + ".json"),
              "");
  }
}

// Colour first, shape second: two dragons whose body colours are close must
// wear different extras (horns, wings, hood ...).
TEST_F(Dragons, EachOneIsToldApartByColourOrShape) {
  struct Look {
    glm::vec4 body;
    std::set<std::string> extras;
    std::set<std::vector<float>> effects;
  };
  std::vector<Look> looks;
  for (int i = 0; i < kPowerTypeCount; ++i) {
    eng::GameObject* dragon = DragonOf(i);
    ASSERT_NE(dragon, nullptr);
    eng::MeshRenderer* head =
        dragon->transform().Find("Head")->gameObject().GetComponent<eng::MeshRenderer>();
    ASSERT_NE(head, nullptr);
    Look look{head->sharedMaterial()->color(), {}, {}};
    for (const char* part : {"Head", "Body1"})
      for (eng::Transform* c : dragon->transform().Find(part)->children())
        if (c->gameObject().activeSelf() && c->name() != "Jaw") look.extras.insert(c->name());
    // The trail and the bursts burn in one colour of the element's own.
    for (eng::ParticleSystem* ps : dragon->GetComponentsInChildren<eng::ParticleSystem>(true))
      look.effects.insert({ps->startColor.r, ps->startColor.g, ps->startColor.b});
    EXPECT_EQ(look.effects.size(), 1u) << PowerTypeName(Element(i));
    looks.push_back(look);
  }
  for (int a = 0; a < kPowerTypeCount; ++a)
    for (int b = a + 1; b < kPowerTypeCount; ++b) {
      const glm::vec4 d = glm::abs(looks[a].body - looks[b].body);
      const float apart = std::max({d.r, d.g, d.b});
      EXPECT_TRUE(apart >= 0.3f || looks[a].extras != looks[b].extras)
          << PowerTypeName(Element(a)) << " and " << PowerTypeName(Element(b));
      EXPECT_NE(looks[a].effects, looks[b].effects)
          << PowerTypeName(Element(a)) << " and " << PowerTypeName(Element(b));
    }
}

TEST_F(Dragons, ASummonedDragonRisesBehindPassesOverDivesAheadAndBitesOnce) {
  const eng::Transform& runner = fx->transform();
  for (int i = 0; i < kPowerTypeCount; ++i) {
    SCOPED_TRACE(PowerTypeName(Element(i)));
    fx->SpawnDragon(Element(i));
    EXPECT_EQ(ActiveDragons(), std::vector<int>{i});
    const eng::Transform* head = DragonOf(i)->transform().Find("Head");
    ASSERT_NE(head, nullptr);

    // Follow the head frame by frame up to the bite, in the runner's space.
    const int before = kills;
    int biteFrame = -1;
    float startZ = 0, topY = -1e9f, topZ = 0;
    glm::vec3 atBite(0.0f);
    for (int frame = 1; frame <= 150 && biteFrame < 0; ++frame) {
      run.Frames(1);
      const glm::vec3 p = head->position() - runner.position();
      if (frame == 1) startZ = p.z;
      if (p.y > topY) topY = p.y, topZ = p.z;
      if (kills > before) biteFrame = frame, atBite = p;
    }
    ASSERT_GT(biteFrame, 0) << "no bite within 2.5 s";
    EXPECT_NEAR(Seconds(biteFrame), 1.6f, 0.05f);
    EXPECT_LT(startZ, -3.0f);           // comes up behind the runner
    EXPECT_GT(topY, 4.5f);              // high over it
    EXPECT_NEAR(topZ, 0.0f, 1.5f);      // right above it
    EXPECT_NEAR(atBite.z, 3.0f, 0.5f);  // bites ahead along +z
    EXPECT_NEAR(atBite.y, 1.3f, 0.5f);  // at the enemy's chest
    EXPECT_NEAR(atBite.x, 0.0f, 0.3f);

    run.Frames(180);  // the strike plays once; the dragon is gone but stays active
    EXPECT_EQ(kills, before + 1);
    EXPECT_TRUE(DragonOf(i)->activeSelf());
    EXPECT_EQ(head->lossyScale(), glm::vec3(0.0f));

    DragonOf(i)->SetActive(false);  // put it back to sleep for the next element
  }
  EXPECT_EQ(kills, kPowerTypeCount);
  EXPECT_TRUE(DragonWarnings().empty()) << DragonWarnings().front();
}

TEST_F(Dragons, AWokenAgainDragonStrikesAgain) {
  fx->SpawnDragon(PowerType::Snake);
  fx->SpawnDragon(PowerType::Snake);  // already awake: still one strike
  run.Frames(150);
  EXPECT_EQ(kills, 1);
  fx->snakeDragon->SetActive(false);
  fx->SpawnDragon(PowerType::Snake);
  run.Frames(150);
  EXPECT_EQ(kills, 2);
}

TEST_F(Dragons, AValueOutsideTheTenSummonsNothing) {
  for (int v : {-1, kPowerTypeCount, 42}) fx->SpawnDragon(Element(v));
  run.Frames(150);
  EXPECT_TRUE(ActiveDragons().empty());
  EXPECT_EQ(kills, 0);
}

// Drawn offscreen, a summoned dragon fills a good part of the picture in its
// element's colour (here the purple of Note, which nothing else in level 1 wears).
TEST_F(Dragons, ASummonedDragonShowsInItsColour) {
  REQUIRE_GPU();
  run.engine().input.SetScreenSize(720, 1280);
  auto purple = [&](const std::string& keep) {
    const eng::RgbaImage img = test::DrawFrame(run.engine(), keep);
    int n = 0;
    for (int y = 0; y < img.height; y += 4)
      for (int x = 0; x < img.width; x += 4) {
        const glm::vec3 c = test::PixelFromBottom(img, x, y);
        n += c.b > 0.55f && c.r > 0.4f && c.r > c.g + 0.2f && c.b > c.g + 0.3f;
      }
    return n;
  };
  EXPECT_LT(purple("dragon-before"), 20);
  fx->SpawnDragon(PowerType::Note);
  run.Frames(50);  // rising behind the runner, in front of the camera
  EXPECT_GT(purple("dragon-rising"), 600);
}

}  // namespace
