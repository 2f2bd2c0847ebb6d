#pragma once
// A booted throwaway engine with a pool manager, and a pooled component that
// writes down what each reuse looked like from inside the hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "pooling/PoolManager.h"
#include "pooling/PoolObject.h"
#include "tests/support/TestWorld.h"

namespace test {

class PoolProbe : public PoolObject {
 public:
  struct Seen {
    glm::vec3 position;
    glm::quat rotation;
    bool activeSelf;
    bool destroyActivated;
  };
  std::vector<Seen> reuses;

  void OnObjectReuse() override;
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    manager = Spawn<PoolManager>("Pools");
  }

  /// A template object with a PoolProbe, at `localPosition`.
  static PoolProbe* MakeTemplate(const std::string& name, glm::vec3 localPosition = glm::vec3(0)) {
    PoolProbe* probe = Spawn<PoolProbe>(name);
    probe->transform().SetLocalPosition(localPosition);
    return probe;
  }
  PoolManager::Queue& PoolOf(const eng::Component& prefab) {
    return manager->poolDictionary.at(prefab.gameObject().GetInstanceID());
  }
  static double Now() { return eng::GameTime().time; }

  TestWorld world;
  PoolManager* manager = nullptr;
};

inline glm::quat Turn(float yDegrees) {
  return eng::Transform::FromEuler({0, yDegrees, 0});
}

}  // namespace test
