// Level 1 drawn offscreen looks like a real frame of the game.

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GameRun.h"

namespace {

glm::vec4 At(const eng::RgbaImage& img, int x, int yFromTop) {
  const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(yFromTop) * img.width + x) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

TEST(LevelRender, LevelOneShowsSkyTrackAndRunner) {
  test::GameRun run;
  test::Gpu& gpu = test::SharedGpu();  // one GL context for the whole test run
  if (!gpu.renderer) GTEST_SKIP() << "no GL context: " << gpu.error;
  eng::Renderer& renderer = *gpu.renderer;
  run.engine().input.SetScreenSize(720, 1280);
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  run.Frames(20);
  renderer.Render(run.engine());
  eng::RgbaImage img = renderer.ReadPixels();
  ASSERT_EQ(img.width, 720);
  ASSERT_EQ(img.height, 1280);

  // The sky: bright and blue-ish at the very top.
  glm::vec4 sky = At(img, 360, 4);
  EXPECT_GT(sky.b, 0.7f);
  EXPECT_GT(sky.b, sky.r);
  // The track in the lower middle: a warm, light plate (not the blue water).
  glm::vec4 track = At(img, 360, 1000);
  EXPECT_GT(track.r, 0.7f);
  EXPECT_GT(track.r, track.b + 0.2f);
  // The runner's orange shirt stands in the middle of the picture.
  int orange = 0;
  for (int y = 560; y < 900; y += 4)
    for (int x = 260; x < 460; x += 4) {
      glm::vec4 c = At(img, x, y);
      orange += c.r > 0.8f && c.g > 0.3f && c.g < 0.65f && c.b < 0.3f;
    }
  EXPECT_GT(orange, 40);
  // The water beside the track, at the far left of the lower half.
  glm::vec4 water = At(img, 8, 1200);
  EXPECT_GT(water.b, water.r + 0.2f);
}

}  // namespace
