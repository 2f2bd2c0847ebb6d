/*
 * Checks the small helpers that switch objects on and off and those that derive a changed colour
 * or vector. Switching runs in a booted world because it needs a parent and child, while the value
 * helpers use plain tables.
 */
#include "util/Extensions.h"

#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "tests/util/RoutineTestSupport.h"

namespace {

using ExtensionsTest = test::RoutineTest;

TEST_F(ExtensionsTest, SwitchesTheObjectThatCarriesTheComponentOnly) {
  eng::GameObject* parent = eng::GameObject::Create("parent");
  owner->transform().SetParent(&parent->transform());
  eng::GameObject& child = owner->gameObject();

  Extensions::SetInactive(owner);
  EXPECT_FALSE(child.activeSelf());
  EXPECT_TRUE(parent->activeSelf());
  Extensions::SetActive(owner);
  EXPECT_TRUE(child.activeSelf());

  // Switching the parent leaves the child's own flag alone and changes only its state in the
  // hierarchy, so the child comes back with the parent.
  Extensions::SetInactive(parent);
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  Extensions::SetActive(parent);
  EXPECT_TRUE(child.activeInHierarchy());
}

TEST(ExtensionsValues, WithAlphaReplacesOnlyTheAlpha) {
  struct {
    glm::vec4 color;
    float alpha;
  } cases[] = {
      {{0.1f, 0.2f, 0.3f, 1.0f}, 0.0f}, {{1, 1, 1, 0}, 1.0f}, {{0.5f, 0, 1, 0.25f}, 0.75f}};
  for (auto& c : cases) {
    glm::vec4 out = Extensions::WithAlpha(c.color, c.alpha);
    // Exact comparison works because the components are passed through without arithmetic.
    EXPECT_EQ(out, glm::vec4(c.color.x, c.color.y, c.color.z, c.alpha));
  }
}

TEST(ExtensionsValues, AbsMakesEveryComponentNonNegative) {
  struct {
    glm::vec3 in, out;
  } cases[] = {{{-1, 2, -3}, {1, 2, 3}}, {{0, -0.5f, 4}, {0, 0.5f, 4}}, {{-7, -8, -9}, {7, 8, 9}}};
  for (auto& c : cases) EXPECT_EQ(Extensions::Abs(c.in), c.out);
}

}  // namespace
