// Camera effects: the confetti plays on request and vanishes at once when the
// next level starts loading, and a level load ends any slow motion so that it
// cannot reach the next level.

#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/CameraFx.h"
#include "core/GameC.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestWorld.h"

namespace {

// Tests confetti and the clock reset on a small scene with one particle system nested in another,
// then on the real first level. Requests travel from the controller through the effects component
// to the particles. A starting level load comes the other way, through the game's event, and has
// done its work by the time LoadLevel returns. The component subscribes on its first run, so a
// frame must pass before a load can reach it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "GameC", "enabled": false}]},
  {"name": "Save", "components": [{"type": "SaveLoadSystem"}, {"type": "SLSController"}]},
  {"name": "Main Camera", "id": "cam", "tag": "MainCamera", "components": [
     {"type": "Camera"}, {"type": "CameraFx", "confettiFx": {"ref": "confetti"}}],
   "children": [
     {"name": "Confetti", "id": "confetti", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 1,
         "startLifetime": 3, "rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]}],
      "children": [
        {"name": "Streamers", "id": "streamers", "components": [
           {"type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 1,
            "startLifetime": 3, "rateOverTime": 0, "bursts": [{"time": 0, "count": 10}]}]}]}]},
  {"name": "Camera Controller", "components": [
     {"type": "CameraController", "cameraFx": {"ref": "cam"}}]}
]})";

// Fetches its pointers after one frame, from objects the world owns. Both particle systems are
// idle until asked, and the inner one is found as the outer one's first child.
class Fx : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    world.Frames(1);  // first run: the effects subscribe
    game = GameC::InstanceOrNull();
    controller = CameraController::InstanceOrNull();
    fx = controller->cameraFx.get();
    confetti = fx->confettiFx.get();
    streamers = confetti->transform().GetChild(0)->gameObject().GetComponent<eng::ParticleSystem>();
  }

  test::TestWorld world{{kScene}};
  GameC* game = nullptr;
  CameraController* controller = nullptr;
  CameraFx* fx = nullptr;
  eng::ParticleSystem* confetti = nullptr;
  eng::ParticleSystem* streamers = nullptr;
};

TEST_F(Fx, ConfettiPlaysWithItsChildrenOnRequest) {
  ASSERT_FALSE(confetti->IsAlive());
  controller->Confetti();
  world.Frames(2);
  EXPECT_TRUE(confetti->isPlaying());
  EXPECT_GT(confetti->particleCount(), 0);
  EXPECT_GT(streamers->particleCount(), 0);
}

TEST_F(Fx, AConfettiStillShowingVanishesAtOnceWhenTheNextLevelStartsLoading) {
  fx->ConfettiPlay();
  world.Frames(5);
  ASSERT_GT(confetti->particleCount(), 0);
  // The particles live 3 s and only five frames have passed, so an empty system here means they
  // were cleared, not that they ran out. The checks come before another frame runs.
  game->LoadLevel();
  EXPECT_FALSE(confetti->IsAlive());  // with its children: nothing left to fade
  EXPECT_EQ(confetti->particleCount(), 0);
  EXPECT_EQ(streamers->particleCount(), 0);
  world.Frames(5);
  EXPECT_EQ(confetti->particleCount(), 0);
}

TEST_F(Fx, ALevelLoadEndsSlowMotionAndPutsTheClockBackToNormal) {
  eng::Transform* thing = &eng::GameObject::Create("thing")->transform();
  eng::GameTime().timeScale = 0.25f;
  eng::Tween slow = eng::Tween::TimeScale(0.05f, 2.0f);
  // Ten frames are a sixth of a second, so this sequence is still in its half-second interval. A
  // load must also end time-scale tweens that are waiting inside a sequence, or they would slow
  // the next level.
  eng::Sequence later =
      eng::Sequence::Create().AppendInterval(0.5f).Append(eng::Tween::TimeScale(0.5f, 1.0f));
  eng::Tween move = eng::Tween::MoveY(thing, 5.0f, 20.0f);
  world.Frames(10);

  game->LoadLevel();
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
  EXPECT_FALSE(slow.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_TRUE(move.IsActive());  // other tweens are not the level load's business
  // Two seconds would be enough for the waiting tween to start and change the clock, had it
  // survived.
  world.Frames(120);
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
}

TEST_F(Fx, ADestroyedEffectStopsListening) {
  // Compared with the count before, so other listeners on the event do not matter.
  const std::size_t before = game->OnLevelStartLoading.Count();
  eng::Destroy(fx);
  world.Frames(1);
  EXPECT_EQ(game->OnLevelStartLoading.Count(), before - 1);
  game->LoadLevel();  // no call on the destroyed component
}

// The real first level: the controller reaches its shake and confetti.
TEST(CameraFxInTheGame, TheLevelCameraShakesAndThrowsConfetti) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  CameraController* controller = CameraController::Instance();
  ASSERT_TRUE(controller);
  // Checked before use: the calls below go through these scene references.
  ASSERT_TRUE(controller->cameraShake);
  ASSERT_TRUE(controller->cameraFx);
  ASSERT_TRUE(controller->cameraFx->confettiFx);
  controller->Confetti();
  run.Frames(2);
  EXPECT_GT(controller->cameraFx->confettiFx->particleCount(), 0);

  eng::Transform& cam = eng::Camera::main()->transform();
  const glm::vec3 rest = cam.localPosition();
  controller->CameraShake();
  run.Frames(5);
  EXPECT_NE(cam.localPosition(), rest);
  run.Frames(60);
  // An exact comparison: the shake has to put the resting position back, not merely come close.
  EXPECT_EQ(cam.localPosition(), rest);

  // A slow-motion fade still running when the level is restarted ends there.
  eng::Tween slow = eng::Tween::TimeScale(0.1f, 5.0f);
  run.Frames(10);
  GameC::Instance()->RestartLevel();
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_FALSE(slow.IsActive());
  run.Frames(30);
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
}

}  // namespace
