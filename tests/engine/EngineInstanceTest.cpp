// Two engines in one process, one after the other: what the first one made
// (its renderers, its particle systems, its haptics switch and pulses) is not
// seen by the second, and a renderer draws a mesh another renderer built first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/System.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// A camera 10 units behind the origin looking along +z at a red box and a
// playing particle system.
const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Box", "components": [{"type": "MeshRenderer",
     "mesh": {"primitive": "Box", "size": [3, 3, 3]}, "materials": ["#e01010"]}]},
  {"name": "Sparks", "position": [0, 2, 0], "components": [{"type": "ParticleSystem",
     "looping": true, "startLifetime": 5, "rateOverTime": 30}]}
]})";

const char* kEmpty = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fieldOfView": 60}]}
]})";

struct Kind {
  const char* name;
  /// Leaves something of this kind in the running engine (its scene is kScene).
  std::function<void(test::TestWorld&)> leave;
  /// How much of this kind the running engine sees.
  std::function<int(test::TestWorld&)> seen;
};

const Kind kKinds[] = {
    {"MeshRenderers", [](test::TestWorld&) {},
     [](test::TestWorld&) { return static_cast<int>(eng::MeshRenderer::Enabled().size()); }},
    {"ParticleSystems", [](test::TestWorld&) {},
     [](test::TestWorld&) {
       int live = 0;
       for (eng::ParticleSystem* p : eng::ParticleSystem::Enabled()) live += 1 + p->particleCount();
       return live;
     }},
    {"HapticPulsesAndSwitch",
     [](test::TestWorld& w) {
       eng::Haptics& h = w.engine().haptics;
       h.LightImpact();
       h.SetEnabled(false);  // the player turned vibration off in this run
       h.LightImpact();
     },
     [](test::TestWorld& w) {
       const eng::Haptics& h = w.engine().haptics;
       return h.PulsesPlayed() + (h.IsEnabled() ? 0 : 100) +
              static_cast<int>(w.TraceOf("haptic").size());
     }},
};

class EngineInstanceTest : public testing::TestWithParam<Kind> {};

TEST_P(EngineInstanceTest, TheNextEngineSeesNothingTheFirstMade) {
  const Kind& kind = GetParam();
  eng::SetHeadless(true);
  {
    test::TestWorld first({kScene});
    first.Boot();
    first.Frames(30);
    kind.leave(first);
    ASSERT_GT(kind.seen(first), 0) << "the first engine sees what it made";
  }
  test::TestWorld second({kEmpty});
  second.Boot();
  second.Frames(30);
  EXPECT_EQ(kind.seen(second), 0);
  eng::SetHeadless(false);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EngineInstanceTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& i) { return i.param.name; });

TEST(EngineInstanceDrawTest, TheNextEngineDrawsNoneOfTheFirstEnginesRenderers) {
  REQUIRE_GPU();
  eng::Renderer& r = *test::SharedGpu().renderer;
  {
    test::TestWorld first({kScene});
    first.Boot();
    r.Render(first.engine());
    ASSERT_EQ(r.stats().drawn, 1);
  }
  test::TestWorld second({kEmpty});
  second.Boot();
  r.Render(second.engine());
  EXPECT_EQ(r.stats().renderers, 0);
  EXPECT_EQ(r.stats().drawn, 0);
}

TEST(EngineInstanceDrawTest, ASecondRendererDrawsAMeshTheFirstRendererBuilt) {
  REQUIRE_GPU();
  test::TestWorld w({kEmpty});
  w.Boot();
  // The shared renderer builds the box's mesh first...
  eng::GameObject* box = eng::GameObject::Create("Box");
  auto* mr = box->AddComponent<eng::MeshRenderer>();
  mr->mesh.shape.size = glm::vec3(3.125f);
  mr->sharedMaterials = {std::make_shared<eng::Material>(eng::Material::Shader::Unlit,
                                                         eng::Color(0.9f, 0.1f, 0.1f, 1.0f))};
  test::DrawFrame(w.engine(), "first-renderer");
  // ...then a renderer of its own, which has built a small ball before, draws it.
  box->SetActive(false);
  eng::GameObject* ball = eng::GameObject::Create("Ball");
  ball->transform().SetPosition({50, 0, 0});
  auto* br = ball->AddComponent<eng::MeshRenderer>();
  br->mesh.shape.primitive = eng::Primitive::Sphere;
  br->mesh.shape.radius = 0.1f;
  br->sharedMaterials = mr->sharedMaterials;
  eng::Renderer own;
  own.Render(w.engine());
  box->SetActive(true);
  own.Render(w.engine());
  EXPECT_EQ(own.stats().drawn, 1) << "the box, in view; the ball is off to the side";
  const eng::RgbaImage img = own.ReadPixels();
  test::MaybeKeepFrame(img, "own-renderer");
  const glm::vec3 centre = test::PixelFromBottom(img, img.width / 2, img.height / 2);
  EXPECT_GT(centre.x, 0.8f) << "the box fills the middle of the screen";
  EXPECT_LT(centre.y, 0.2f);
}

}  // namespace
