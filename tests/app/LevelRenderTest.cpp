// Level 1 drawn offscreen looks like a real frame of the game.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "core/GameC.h"
#include "engine/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "persistence/SLS.h"
#include "player/Player.h"
#include "player/PlayerFxController.h"
#include "shop/SkinController.h"
#include "shop/SkinItem.h"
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

TEST(LevelRender, InTheRageTheAuraGlowsAndTheBarsFloatOverTheRunner) {
  test::GameRun run;
  test::Gpu& gpu = test::SharedGpu();
  if (!gpu.renderer) GTEST_SKIP() << "no GL context: " << gpu.error;
  eng::Renderer& renderer = *gpu.renderer;
  run.engine().input.SetScreenSize(720, 1280);
  run.engine().input.SetScript(
      eng::ReadInputScript(std::string(RUNNER_SOURCE_DIR) + "/tests/app/scripts/level1-rage.txt"));
  run.Frames(400);  // a second into the rage
  Player* player = run.engine().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->IsRageMode());
  renderer.Render(run.engine());
  const eng::RgbaImage rage = renderer.ReadPixels();
  test::MaybeKeepFrame(rage, "level1-rage");

  // Where the runner's middle and the bars' panel are on the screen, from the top.
  const eng::Camera* camera = eng::Camera::main();
  const glm::vec3 body =
      camera->WorldToScreenPoint(player->transform().position() + glm::vec3(0, 1, 0));
  const glm::vec3 bars = camera->WorldToScreenPoint(player->progressBarTransform->position());
  auto count = [](const eng::RgbaImage& img, glm::ivec2 centre, int half, auto&& is) {
    int n = 0;
    for (int y = std::max(0, centre.y - half); y < std::min(img.height, centre.y + half); ++y)
      for (int x = std::max(0, centre.x - half); x < std::min(img.width, centre.x + half); ++x)
        n += is(At(img, x, y));
    return n;
  };
  const glm::ivec2 barsAt(static_cast<int>(bars.x), 1280 - static_cast<int>(bars.y));
  const glm::ivec2 bodyAt(static_cast<int>(body.x), 1280 - static_cast<int>(body.y));

  // The Water bar's blue fill and the rage badge's amber gear, over the head.
  EXPECT_GT(
      count(rage, barsAt, 120, [](glm::vec4 c) { return c.b > 0.9f && c.r < 0.35f && c.g > 0.5f; }),
      500);
  EXPECT_GT(count(rage, barsAt, 120,
                  [](glm::vec4 c) { return c.r > 0.9f && c.g > 0.55f && c.b < 0.25f; }),
            100);

  // The aura: without it, the same frame is far less red around the body.
  for (auto* ps :
       player->fxController->rageMode->gameObject().GetComponentsInChildren<eng::ParticleSystem>())
    ps->Clear();
  renderer.Render(run.engine());
  const eng::RgbaImage calm = renderer.ReadPixels();
  auto glowing = [](glm::vec4 c) { return c.r > 0.85f && c.r - c.b > 0.45f; };
  EXPECT_GT(count(rage, bodyAt, 110, glowing), count(calm, bodyAt, 110, glowing) + 1500);
}

// The sword breath of a full bar, on a phone-sized screen, over each level's
// colours: drawn with its particles and again without them, the difference
// must be plain to see (a glow, a trail and sparks, not a few faint dots).
TEST(LevelRender, TheBreathOfAFullBarShowsPlainlyAtAPhonesSize) {
  test::Gpu& gpu = test::SharedGpu();
  if (!gpu.renderer) GTEST_SKIP() << "no GL context: " << gpu.error;
  eng::Renderer& renderer = *gpu.renderer;
  struct Case {
    int level;
    PowerType power;  // the level's own element, in its own surroundings
  };
  for (const Case c :
       {Case{1, PowerType::Water}, Case{2, PowerType::Rock}, Case{3, PowerType::Cloud}}) {
    test::GameRun run;
    SLS::Data().Game.Level.SetValue(c.level);
    for (const glm::ivec2 screen : {glm::ivec2(720, 1280), glm::ivec2(450, 800)}) {
      const std::string name =
          "level" + std::to_string(c.level) + "-breath-" + std::to_string(screen.x);
      SCOPED_TRACE(name);
      run.engine().input.SetScreenSize(screen.x, screen.y);
      if (screen.x == 720) {
        ASSERT_TRUE(run.RunUntilLevelLoaded(1));
        run.Frames(10);
        Player* player = run.engine().FindObjectOfType<Player>();
        ASSERT_NE(player, nullptr);
        GameC::Instance()->StartRun.Raise();
        run.Frames(30);
        player->AddPowerScore(c.power, 1.0f);  // the bar fills: its breath is on
      }
      run.Frames(40);
      eng::ParticleSystem* breath = SkinController::Instance()->CurrentSkinItem()->Breath(c.power);
      ASSERT_TRUE(breath->gameObject().activeInHierarchy());
      renderer.Render(run.engine());
      const eng::RgbaImage on = renderer.ReadPixels();
      test::MaybeKeepFrame(on, name);
      // The same frame without the breath's particles.
      for (auto* ps : breath->gameObject().GetComponentsInChildren<eng::ParticleSystem>())
        ps->Clear();
      renderer.Render(run.engine());
      const eng::RgbaImage off = renderer.ReadPixels();
      int changed = 0;
      for (int y = 0; y < on.height; ++y)
        for (int x = 0; x < on.width; ++x)
          changed += glm::distance(glm::vec3(At(on, x, y)), glm::vec3(At(off, x, y))) > 0.25f;
      // A share of the screen: 1.2 % is about 11000 pixels at 720x1280 and 4300 at 450x800.
      EXPECT_GT(changed, static_cast<int>(0.012f * static_cast<float>(screen.x * screen.y)));
    }
  }
}

}  // namespace
