// Camera shake: every request shakes the main camera and leaves it exactly
// where it rested, however the requests overlap; a jump to a new offset is not
// undone by a shake; the shake stops listening when it goes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/CameraShake.h"
#include "core/GameC.h"
#include "tests/support/TestWorld.h"

namespace {

// A rig with the main camera at a local offset, a shake component on the
// controller's object; `shake` adds fields to the CameraShake entry.
std::string ShakeScene(const std::string& shake = "") {
  return R"({"objects": [
    {"name": "Game", "components": [{"type": "GameC", "enabled": false}]},
    {"name": "Rig", "id": "rig", "position": [1, 0, 5], "rotation": [0, 30, 0], "children": [
      {"name": "Main Camera", "id": "cam", "tag": "MainCamera", "position": [0, 7.5, -8.5],
       "components": [{"type": "Camera"},
                      {"type": "CameraFollow", "parentObject": {"ref": "rig"},
                       "offset": [0, 7.5, -8.5]}]}]},
    {"name": "Camera Controller", "id": "ctl", "components": [
      {"type": "CameraController", "cameraFollow": {"ref": "cam"}, "cameraShake": {"ref": "ctl"}},
      {"type": "CameraShake", "shakeDuration": 0.5, "shakeEase": "Linear")" +
         shake + R"(}]}
  ]})";
}

class Shaken : public ::testing::Test {
 protected:
  explicit Shaken(const std::string& shake = "") : world({ShakeScene(shake)}) {
    world.Boot();
    world.Frames(1);  // first run: the shake subscribes
    controller = CameraController::InstanceOrNull();
    shake_ = controller->cameraShake.get();
    camera = &controller->cameraFollow->transform();
    rest = camera->localPosition();
  }
  /// Runs `frames` frames; returns the largest distance from `rest` seen.
  float Run(int frames) {
    float far = 0;
    for (int i = 0; i < frames; ++i) {
      world.Frames(1);
      far = std::max(far, glm::distance(camera->localPosition(), rest));
      for (int axis = 0; axis < 3; ++axis)
        maxAxis = std::max(maxAxis, std::abs(camera->localPosition()[axis] - rest[axis]));
    }
    return far;
  }

  test::TestWorld world;
  CameraController* controller = nullptr;
  CameraShake* shake_ = nullptr;
  eng::Transform* camera = nullptr;
  glm::vec3 rest{0.0f};
  float maxAxis = 0;
};

struct ShakePlan {
  const char* name;
  std::vector<int> gaps;  ///< frames between one request and the next
};

void PrintTo(const ShakePlan& p, std::ostream* os) {
  *os << p.name;
}

class ShakePlans : public Shaken, public ::testing::WithParamInterface<ShakePlan> {};

TEST_P(ShakePlans, TheCameraShakesAndComesBackExactlyToWhereItRested) {
  const glm::vec3 worldRest = camera->position();
  float far = 0;
  controller->CameraShake();
  for (int gap : GetParam().gaps) {
    far = std::max(far, Run(gap));
    controller->CameraShake();
  }
  far = std::max(far, Run(60));  // well past the last shake's 0.5 s
  EXPECT_GT(far, 0.05f);
  EXPECT_LE(maxAxis, 0.7f + 1e-4f);  // shakeAmount on each axis
  EXPECT_FALSE(shake_->IsShaking());
  EXPECT_EQ(camera->localPosition(), rest);
  EXPECT_EQ(camera->position(), worldRest);
}

INSTANTIATE_TEST_SUITE_P(Requests, ShakePlans,
                         ::testing::Values(ShakePlan{"one", {}},
                                           ShakePlan{"second halfway through", {13}},
                                           ShakePlan{"two in one frame", {0}},
                                           ShakePlan{"four a frame apart", {1, 1, 1}},
                                           ShakePlan{"second after the first ended", {40}}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST_F(Shaken, TheBossFightsShakeEventShakesToo) {
  controller->Shake.Raise();
  EXPECT_GT(Run(10), 0.05f);
  Run(60);
  EXPECT_EQ(camera->localPosition(), rest);
}

class ShakenForNoTime : public Shaken {
 protected:
  ShakenForNoTime() : Shaken(R"(, "shakeDuration": 0)") {}
};

TEST_F(ShakenForNoTime, AShakeOfNoDurationIsNotStarted) {
  controller->CameraShake();
  EXPECT_FALSE(shake_->IsShaking());
  EXPECT_EQ(Run(10), 0.0f);
}

TEST_F(Shaken, AJumpToANewOffsetDuringAShakeStays) {
  controller->CameraShake();
  Run(10);
  controller->SetCameraOffset({0, 5, -9});
  EXPECT_EQ(camera->localPosition(), glm::vec3(0, 5, -9));
  Run(60);
  EXPECT_EQ(camera->localPosition(), glm::vec3(0, 5, -9));
}

TEST_F(Shaken, ADestroyedShakeStopsListeningAndLeavesTheCameraAtRest) {
  controller->CameraShake();
  Run(10);
  eng::Destroy(shake_);
  world.Frames(1);
  EXPECT_EQ(controller->Shake.Count(), 0u);
  EXPECT_EQ(camera->localPosition(), rest);
  controller->CameraShake();
  EXPECT_EQ(Run(30), 0.0f);
}

}  // namespace
