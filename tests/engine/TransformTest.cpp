// A transform keeps its world matrix, the matrix's inverse and its world
// rotation from one ask to the next. Whatever changes a transform or one above
// it, the next ask gives the same as working them out afresh from the local poses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

// The world rotation and matrix from the local poses, parent by parent.
glm::quat RotationAfresh(const eng::Transform& t) {
  return t.parent() ? RotationAfresh(*t.parent()) * t.localRotation() : t.localRotation();
}

glm::mat4 Afresh(const eng::Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  return t.parent() ? Afresh(*t.parent()) * local : local;
}

struct Change {
  const char* name;
  std::function<void(std::map<std::string, eng::Transform*>&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class WorldMatrix : public ::testing::TestWithParam<Change> {};

TEST_P(WorldMatrix, AndRotationAreWorkedOutAgainAfterAChangeAtOrAbove) {
  test::TestWorld w;
  w.Boot();
  // a ─ b ─ c    d
  std::map<std::string, eng::Transform*> t;
  for (const char* n : {"a", "b", "c", "d"}) t[n] = &eng::GameObject::Create(n)->transform();
  t["b"]->SetParent(t["a"], false);
  t["c"]->SetParent(t["b"], false);
  t["a"]->SetLocalPosition({1, 2, 3});
  t["b"]->SetLocalEulerAngles({0, 90, 0});
  t["c"]->SetLocalPosition({0, 0, 2});
  t["d"]->SetLocalScale({2, 2, 2});
  const glm::vec3 probe(0.5f, -1.0f, 4.0f);
  for (auto& [name, tr] : t) {  // every matrix asked for once, so kept
    (void)tr->localToWorldMatrix();
    (void)tr->InverseTransformPoint(probe);
    (void)tr->rotation();
  }

  GetParam().apply(t);

  for (auto& [name, tr] : t) {
    const glm::mat4 fresh = Afresh(*tr);
    EXPECT_EQ(tr->localToWorldMatrix(), fresh) << name;
    EXPECT_EQ(tr->InverseTransformPoint(probe),
              glm::vec3(glm::inverse(fresh) * glm::vec4(probe, 1)))
        << name;
    EXPECT_EQ(tr->TransformPoint(probe), glm::vec3(fresh * glm::vec4(probe, 1))) << name;
    EXPECT_EQ(tr->rotation(), RotationAfresh(*tr)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorldMatrix,
    ::testing::Values(
        Change{"Nothing", [](auto&) {}},
        Change{"GrandparentMoved",
               [](auto& t) {
                 t["a"]->SetLocalPosition({-4, 0, 7});
               }},
        Change{"ParentTurned",
               [](auto& t) {
                 t["b"]->SetLocalEulerAngles({30, 0, 10});
               }},
        Change{"GrandparentScaled",
               [](auto& t) {
                 t["a"]->SetLocalScale({1, 3, 1});
               }},
        Change{"WorldPositionSetBelow",
               [](auto& t) {
                 t["c"]->SetPosition({9, 9, 9});
               }},
        Change{"WorldRotationSetAbove",
               [](auto& t) {
                 t["b"]->SetEulerAngles({0, 0, 45});
               }},
        Change{"MovedUnderAnother", [](auto& t) { t["c"]->SetParent(t["d"], false); }},
        Change{"MovedUnderAnotherKeepingItsPlace", [](auto& t) { t["b"]->SetParent(t["d"]); }},
        Change{"ParentMovedToTheRoot", [](auto& t) { t["b"]->SetParent(nullptr, false); }},
        Change{"NewParentMovedAfterwards",
               [](auto& t) {
                 t["c"]->SetParent(t["d"], false);
                 (void)t["c"]->localToWorldMatrix();
                 t["d"]->SetLocalPosition({0, -5, 0});
               }},
        Change{"LookedAt",
               [](auto& t) {
                 t["b"]->LookAt({10, 0, 10});
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Euler angles turn z, then x, then y, exactly as the three library turns
// multiplied out: the same bits, zeros of either sign included, since recorded
// runs replay to the same trace.
TEST(FromEuler, IsTheThreeAxisTurnsBitForBit) {
  const glm::vec3 table[] = {
      {0, 0, 0},          {0, 360, 0},     {0, -0.0f, 0},        {-0.0f, 90, 0},   {0, -90, -0.0f},
      {-0.0f, 45, -0.0f}, {0, 0, -720},    {0, -0.0f, -0.0f},    {30, 0, 10},      {20, -90, 0},
      {0, 0, 180},        {-45, 135, 270}, {1e-30f, 0, -1e-30f}, {0.5f, 0, -0.5f}, {0, 0.5f, 0},
      {0, 180, 0}};
  for (const glm::vec3& d : table) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat want = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    const glm::quat got = eng::Transform::FromEuler(d);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(std::signbit(got[i]), std::signbit(want[i])) << d.x << " " << d.y << " " << d.z;
      EXPECT_EQ(got[i], want[i]) << d.x << " " << d.y << " " << d.z;
    }
  }
}

}  // namespace
