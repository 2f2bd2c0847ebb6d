// The game's pick-up bursts: one per element and the dust puff, each a short,
// one-off burst that a pool restarts.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/PowerType.h"
#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "engine/particles/ParticleSystem.h"
#include "pooling/PoolFx.h"
#include "tests/pooling/PoolTestSupport.h"

namespace {

// Loads each burst prefab from the asset folder, checks the settings that keep it short, then has
// a pool hand out a copy and runs frames to see it fire at the requested place and die out. Both
// tests walk the list from BurstFiles, whose order matters to the colour test.
const std::string kAssets = std::string(RUNNER_SOURCE_DIR) + "/assets";

std::vector<std::string> BurstFiles() {
  std::vector<std::string> out;
  for (int i = 0; i < kPowerTypeCount; ++i)
    out.push_back(std::string("prefabs/fx/") + PowerTypeName(static_cast<PowerType>(i)) +
                  "Poof.json");
  out.push_back("prefabs/fx/DustPoof.json");
  return out;
}

class FxPrefabsTest : public test::PoolTest {
 protected:
  // Null means either that the prefab could not be instantiated or that its root has no PoolFx.
  PoolFx* Load(const std::string& file) {
    eng::GameObject* go =
        eng::InstantiatePrefab(kAssets, file, *world.engine().scenes.GetActiveScene());
    return go ? go->GetComponent<PoolFx>() : nullptr;
  }
};

TEST_F(FxPrefabsTest, EveryBurstLoadsAndIsAOneOffEffectThatAPoolRestarts) {
  for (const std::string& file : BurstFiles()) {
    SCOPED_TRACE(file);
    ASSERT_EQ(eng::CheckAssetFile(kAssets, file), "");
    PoolFx* prefab = Load(file);
    ASSERT_NE(prefab, nullptr);
    eng::ParticleSystem* ps = prefab->particle.get();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(&ps->gameObject(), &prefab->gameObject());
    EXPECT_FALSE(ps->looping);
    EXPECT_FALSE(ps->playOnAwake);
    EXPECT_LE(ps->duration, 1.0f);
    EXPECT_EQ(ps->rateOverTime, 0.0f);
    ASSERT_FALSE(ps->bursts.empty());
    EXPECT_GT(ps->bursts[0].count, 0);
    EXPECT_LE(ps->startLifetime.max, 1.0f);
    EXPECT_EQ(ps->particleCount(), 0) << "the template stays still";

    manager->CreatePool(prefab->gameObject(), 2);
    PoolFx* copy = manager->ReuseObject(prefab, {0, 2, 5}, {1, 0, 0, 0});
    ASSERT_NE(copy, nullptr);
    world.Frames(2);
    eng::ParticleSystem* shown = copy->particle.get();
    ASSERT_NE(shown, nullptr);
    // The copy must refer to its own effect; a reference still aimed at the template would play
    // the burst there.
    ASSERT_NE(shown, ps);
    ASSERT_GT(shown->particleCount(), 0);
    EXPECT_LT(glm::distance(shown->WorldPosition(shown->particles()[0]), glm::vec3(0, 2, 5)), 1.0f);
    // With duration and lifetime each capped at one second, the last particle is gone by two
    // seconds, which is 120 frames of 1/60 s.
    world.Frames(120);
    EXPECT_FALSE(shown->IsAlive()) << "a burst is over within two seconds";
  }
}

TEST_F(FxPrefabsTest, EachElementHasAColourOfItsOwnAndTheDustIsDull) {
  std::set<std::vector<float>> colours;
  glm::vec4 dust{};
  for (const std::string& file : BurstFiles()) {
    PoolFx* prefab = Load(file);
    ASSERT_NE(prefab, nullptr) << file;
    const glm::vec4 c = prefab->particle->startColor;
    colours.insert({c.r, c.g, c.b});
    dust = c;  // the last file
  }
  // The set drops equal colours, so a full count means no two files share the same red, green and
  // blue.
  EXPECT_EQ(colours.size(), BurstFiles().size());
  // Brown-grey: red over green over blue, little saturation.
  EXPECT_GE(dust.r, dust.g);
  EXPECT_GE(dust.g, dust.b);
  EXPECT_LT(dust.r - dust.b, 0.25f);
}

}  // namespace
