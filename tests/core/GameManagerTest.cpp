// Level decoration: platforms coloured by where they lie along the track.

#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "tests/support/TestWorld.h"

namespace {

// The track runs from z 0 to 100 and the platforms stand at -20, 50 and 130, so one lies before
// it, one halfway and one past its end. All three name the same Platform asset in their second
// slot, which makes a colour written into the shared material show up.
const char* kLevel = R"({"objects": [
  {"name": "Deco", "components": [{"type": "GameManager", "startPosZ": 0, "endPosZ": 100,
     "meshRenderer": [{"ref": "p0"}, {"ref": "p1"}, {"ref": "p2"}],
     "platformGradient": {"keys": [{"t": 0, "color": "#ff0000"}, {"t": 1, "color": "#0000ff"}]},
     "colorGradient": {"keys": [{"t": 0, "color": "#00ff00"}]}}]},
  {"name": "P0", "id": "p0", "position": [0, 0, -20], "components": [{"type": "MeshRenderer",
     "mesh": {"primitive": "Box", "size": [4, 1, 4]}, "materials": ["#ffffff", "Platform"]}]},
  {"name": "P1", "id": "p1", "position": [0, 0, 50], "components": [{"type": "MeshRenderer",
     "mesh": {"primitive": "Box", "size": [4, 1, 4]}, "materials": ["#ffffff", "Platform"]}]},
  {"name": "P2", "id": "p2", "position": [0, 0, 130], "components": [{"type": "MeshRenderer",
     "mesh": {"primitive": "Box", "size": [4, 1, 4]}, "materials": ["#ffffff", "Platform"]}]}]})";

TEST(GameManager, ColoursEachPlatformsSecondMaterialByItsPlaceOnTheTrack) {
  test::TestWorld w({R"({"objects": []})", kLevel});
  // Written before scene 1 is loaded, because its renderers look the material up by this name.
  w.WriteAsset("materials/Platform.json",
               R"({"shader": "Lit", "colors": {"_BaseColor": "#808080"}})");
  w.Boot();
  w.engine().scenes.LoadSceneAsync(1);
  w.Frames(2);
  auto renderers = w.engine().FindObjectsOfType<eng::MeshRenderer>();
  ASSERT_EQ(renderers.size(), 3u);
  const glm::vec4 expected[] = {
      {1, 0, 0, 1}, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}};  // before, middle, past the end
  // Platform 1 lies at (50 - 0) / (100 - 0) = 0.5, halfway from red to blue. The outer two would
  // come to -0.2 and 1.3 and are held at the end colours. The index pairs renderers with colours,
  // so the search has to return them in scene order.
  for (int i = 0; i < 3; ++i) {
    glm::vec4 c = renderers[i]->materials()[1]->color();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(c[k], expected[i][k], 1e-5) << "platform " << i;
    EXPECT_NEAR(renderers[i]->materials()[0]->color().g, 1.0f,
                1e-6);  // the first slot is left alone
    // The index wraps round, so the pairs 0-1, 1-2 and 2-0 are all compared.
    EXPECT_NE(renderers[i]->materials()[1],
              renderers[(i + 1) % 3]->materials()[1]);  // each its own copy
  }
  // The shared asset stays as it was.
  EXPECT_NEAR(eng::MaterialLibrary::Get(w.assetsDir(), "Platform")->color().r, 128 / 255.0f, 1e-6);
  auto* gm = eng::FindObjectOfType<GameManager>();
  // The other gradient has a single green key and so is green at every place. Only the platform
  // passed in may change, while its neighbour keeps a green of 0.
  gm->PlatformColorSwap(renderers[0]);
  EXPECT_NEAR(renderers[0]->materials()[1]->color().g, 1.0f, 1e-6);
  EXPECT_NEAR(renderers[1]->materials()[1]->color().g, 0.0f, 1e-6);
}

}  // namespace
