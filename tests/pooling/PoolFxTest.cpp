// Pooled effects start over on every reuse: the single effect with the ones
// below it, or a whole list, found on the copy when not given.

#include "pooling/PoolFx.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/pooling/PoolTestSupport.h"

namespace {

// Each effect fires one burst of five long-lived particles when played.
constexpr const char* kEffect =
    R"({"type": "ParticleSystem", "looping": false, "playOnAwake": false, "duration": 1,
        "startLifetime": 5, "startSpeed": 0, "rateOverTime": 0, "bursts": [{"time": 0, "count": 5}]})";
constexpr int kBurst = 5;

struct FxCase {
  const char* name;
  const char* poolFx;  // the PoolFx component of the template "Fx" (children "A" and "B")
  bool rootEffect;     // "Fx" itself carries an effect
  std::set<std::string> restarted;  // effects of the copy that start over on reuse
};
void PrintTo(const FxCase& c, std::ostream* os) {
  *os << c.name;
}

class PoolFxRestart : public test::PoolTest, public ::testing::WithParamInterface<FxCase> {
 protected:
  PoolFx* LoadTemplate(bool active) {
    const FxCase& c = GetParam();
    std::string text = std::string(R"({"object": {"name": "Fx", "id": "fx", "active": )") +
                       (active ? "true" : "false") + R"(, "components": [)" + c.poolFx +
                       (c.rootEffect ? std::string(", ") + kEffect : "") +
                       R"(], "children": [{"name": "A", "components": [)" + kEffect +
                       R"(]}, {"name": "B", "components": [)" + kEffect + "]}]}}";
    world.WriteAsset("prefabs/fx.json", text);
    eng::GameObject* go = world.engine().InstantiatePrefab("prefabs/fx.json");
    return go ? go->GetComponent<PoolFx>() : nullptr;
  }
  static eng::ParticleSystem* Effect(const PoolFx& fx, const std::string& name) {
    eng::Transform* t = name == "Fx" ? &fx.transform() : fx.transform().Find(name);
    return t ? t->gameObject().GetComponent<eng::ParticleSystem>() : nullptr;
  }
  // Live particles of each of the three effects (-1 where there is none).
  static std::map<std::string, int> Counts(const PoolFx& fx) {
    std::map<std::string, int> out;
    for (const char* n : {"Fx", "A", "B"}) {
      eng::ParticleSystem* ps = Effect(fx, n);
      out[n] = ps ? ps->particleCount() : -1;
    }
    return out;
  }
  std::map<std::string, int> Expected(int restartedCount) const {
    const FxCase& c = GetParam();
    std::map<std::string, int> out;
    for (const char* n : {"Fx", "A", "B"})
      out[n] = std::string(n) == "Fx" && !c.rootEffect ? -1
               : c.restarted.count(n)                  ? restartedCount
                                                       : 0;
    return out;
  }
};

TEST_P(PoolFxRestart, StartsOverTheChosenEffectsOfTheCopy) {
  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "active template" : "inactive template (copies wake at first reuse)");
    PoolFx* prefab = LoadTemplate(active);
    ASSERT_NE(prefab, nullptr);
    manager->CreatePool(prefab->gameObject(), 1);

    PoolFx* copy = manager->ReuseObject(prefab, {0, 1, 0}, {1, 0, 0, 0});
    ASSERT_NE(copy, nullptr);
    world.Frames(1);
    EXPECT_EQ(Counts(*copy), Expected(kBurst)) << "after the first reuse";

    // Handed out again while still showing: cleared at once, then one new burst.
    world.Frames(10);
    ASSERT_EQ(manager->ReuseObject(prefab, {0, 2, 0}, {1, 0, 0, 0}), copy);
    EXPECT_EQ(Counts(*copy), Expected(0)) << "right after the second reuse";
    for (const std::string& n : GetParam().restarted) EXPECT_TRUE(Effect(*copy, n)->isPlaying());
    world.Frames(1);
    EXPECT_EQ(Counts(*copy), Expected(kBurst)) << "a frame after the second reuse";

    // The template's own effects never play.
    for (const char* n : {"Fx", "A", "B"})
      if (eng::ParticleSystem* ps = Effect(*prefab, n)) {
        EXPECT_EQ(ps->particleCount(), 0) << n;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PoolFxRestart,
    ::testing::Values(
        // One effect: the one on its own object unless given, with its children.
        FxCase{"OwnEffectWithChildren", R"({"type": "PoolFx"})", true, {"Fx", "A", "B"}},
        FxCase{"GivenEffect", R"({"type": "PoolFx", "particle": {"ref": "fx/A"}})", true, {"A"}},
        FxCase{"NoEffectAnywhere", R"({"type": "PoolFx"})", false, {}},
        // A list: collected from the whole copy when none is given.
        FxCase{
            "CollectedList", R"({"type": "PoolFx", "alotOfParticles": true})", false, {"A", "B"}},
        FxCase{"CollectedListWithRoot",
               R"({"type": "PoolFx", "alotOfParticles": true})",
               true,
               {"Fx", "A", "B"}},
        FxCase{"NullListIsNoList",
               R"({"type": "PoolFx", "alotOfParticles": true, "particles": null})",
               false,
               {"A", "B"}},
        FxCase{"GivenList",
               R"({"type": "PoolFx", "alotOfParticles": true, "particles": [{"ref": "fx/B"}]})",
               true,
               {"B"}},
        // An empty list given on purpose stays empty: nothing starts over.
        FxCase{"GivenEmptyList",
               R"({"type": "PoolFx", "alotOfParticles": true, "particles": []})",
               true,
               {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
