// Pools of copies handed out in a fixed cycle: creation, the order of
// handing out, what a reuse does to a copy, and requests that find no pool.

#include "pooling/PoolManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "pooling/PoolFx.h"
#include "tests/pooling/PoolTestSupport.h"

namespace {

using test::PoolProbe;
using test::Turn;

class PoolManagerTest : public test::PoolTest {};

TEST_F(PoolManagerTest, CreatesInactiveCopiesUnderAHolderBelowTheManager) {
  manager->transform().SetPosition({10, 0, 0});
  PoolProbe* prefab = MakeTemplate("Puff", {0, 1, 0});
  manager->CreatePool(prefab->gameObject(), 3);

  ASSERT_EQ(manager->transform().childCount(), 1);
  eng::Transform* holder = manager->transform().GetChild(0);
  EXPECT_EQ(holder->gameObject().name, "Puff pool");
  ASSERT_EQ(holder->childCount(), 3);

  PoolManager::Queue& pool = PoolOf(*prefab);
  ASSERT_EQ(pool.size(), 3u);
  std::set<eng::GameObject*> copies;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    PoolManager::ObjectInstance& copy = pool.at(i);
    SCOPED_TRACE(i);
    ASSERT_TRUE(copy.gameObject);
    copies.insert(copy.gameObject.get());
    EXPECT_NE(copy.gameObject.get(), &prefab->gameObject());
    EXPECT_EQ(copy.transform.get(), &copy.gameObject->transform());
    EXPECT_EQ(copy.transform->parent(), holder);
    EXPECT_FALSE(copy.gameObject->activeSelf());
    EXPECT_EQ(copy.gameObject->name, "Puff");
    // The copy keeps its local pose and moves with the holder.
    EXPECT_EQ(copy.transform->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(copy.transform->position(), glm::vec3(10, 1, 0));
    // Its PoolObject knows its way home.
    ASSERT_TRUE(copy.hasPoolObjectComponent);
    ASSERT_NE(copy.GetPoolObject(), nullptr);
    EXPECT_EQ(&copy.GetPoolObject()->gameObject(), copy.gameObject.get());
    EXPECT_EQ(copy.GetPoolObject()->poolParent.get(), holder);
    EXPECT_TRUE(static_cast<PoolProbe*>(copy.GetPoolObject())->reuses.empty());
  }
  EXPECT_EQ(copies.size(), 3u);
  // The template itself is left as it was.
  EXPECT_TRUE(prefab->gameObject().activeSelf());
  EXPECT_EQ(prefab->transform().parent(), nullptr);
}

TEST_F(PoolManagerTest, HandsOutCopiesInAFixedCycleAndNeverGrows) {
  PoolProbe* prefab = MakeTemplate("Puff");
  manager->CreatePool(prefab->gameObject(), 3);
  PoolManager::Queue& pool = PoolOf(*prefab);
  std::vector<PoolObject*> order;
  for (std::size_t i = 0; i < 3; ++i) order.push_back(pool.at(i).GetPoolObject());

  std::vector<PoolObject*> handedOut;
  for (int i = 0; i < 5; ++i)
    handedOut.push_back(
        manager->ReuseObject<PoolObject>(prefab, {float(i), 0, 0}, glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(handedOut,
            (std::vector<PoolObject*>{order[0], order[1], order[2], order[0], order[1]}));

  // Every copy is now in use; the fourth request took the first puff, still
  // showing, to where it was asked for.
  EXPECT_EQ(order[0]->transform().position(), glm::vec3(3, 0, 0));
  EXPECT_EQ(order[1]->transform().position(), glm::vec3(4, 0, 0));
  EXPECT_EQ(order[2]->transform().position(), glm::vec3(2, 0, 0));
  for (PoolObject* copy : order) EXPECT_TRUE(copy->gameObject().activeSelf());
  EXPECT_EQ(static_cast<PoolProbe*>(order[0])->reuses.size(), 2u);

  // No copy was made or lost: the same three, the next one is the third.
  EXPECT_EQ(pool.size(), 3u);
  EXPECT_EQ(manager->transform().GetChild(0)->childCount(), 3);
  EXPECT_EQ(pool.at(0).GetPoolObject(), order[2]);
  EXPECT_EQ(world.engine().FindObjectsOfType<PoolProbe>(true).size(), 4u);  // template + 3
}

TEST_F(PoolManagerTest, ReuseMovesTurnsAndActivatesTheCopyAfterCallingItsHook) {
  PoolProbe* prefab = MakeTemplate("Puff");
  manager->CreatePool(prefab->gameObject(), 1);
  const glm::vec3 at(2, 3, -4);
  const glm::quat turn = Turn(90);

  auto* copy = static_cast<PoolProbe*>(manager->ReuseObject<PoolObject>(prefab, at, turn));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->gameObject().activeSelf());
  EXPECT_NEAR(glm::distance(copy->transform().position(), at), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), turn)), 1.0f, 1e-5f);

  // The hook ran once, after the copy was placed and before it was activated.
  ASSERT_EQ(copy->reuses.size(), 1u);
  EXPECT_NEAR(glm::distance(copy->reuses[0].position, at), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(copy->reuses[0].rotation, turn)), 1.0f, 1e-5f);
  EXPECT_FALSE(copy->reuses[0].activeSelf);

  // A copy still in use is moved again and stays active.
  copy->destroyActivated = true;
  ASSERT_EQ(manager->ReuseObject<PoolObject>(prefab, {0, 0, 9}, glm::quat(1, 0, 0, 0)), copy);
  ASSERT_EQ(copy->reuses.size(), 2u);
  EXPECT_TRUE(copy->reuses[1].activeSelf);
  EXPECT_EQ(copy->reuses[1].position, glm::vec3(0, 0, 9));
  EXPECT_FALSE(copy->destroyActivated);  // the base hook clears a pending put-away
  // The copy stays under its holder, wherever it shows.
  EXPECT_EQ(copy->transform().parent(), copy->poolParent.get());
}

TEST_F(PoolManagerTest, ASecondCreatePoolForATemplateChangesNothing) {
  PoolProbe* prefab = MakeTemplate("Puff");
  manager->CreatePool(prefab->gameObject(), 2);
  PoolObject* first = PoolOf(*prefab).at(0).GetPoolObject();

  manager->CreatePool(prefab->gameObject(), 5);
  manager->CreatePool(prefab->gameObject(), 1);
  EXPECT_EQ(manager->poolDictionary.size(), 1u);
  EXPECT_EQ(PoolOf(*prefab).size(), 2u);
  EXPECT_EQ(PoolOf(*prefab).at(0).GetPoolObject(), first);
  EXPECT_EQ(manager->transform().childCount(), 1);  // no second holder
  EXPECT_EQ(world.engine().FindObjectsOfType<PoolProbe>(true).size(), 3u);
}

TEST_F(PoolManagerTest, EachTemplateHasItsOwnPool) {
  PoolProbe* fire = MakeTemplate("Fire");
  PoolProbe* dust = MakeTemplate("Dust");
  manager->CreatePool(fire->gameObject(), 2);
  manager->CreatePool(dust->gameObject(), 3);
  ASSERT_EQ(manager->transform().childCount(), 2);
  EXPECT_EQ(manager->transform().GetChild(0)->gameObject().name, "Fire pool");
  EXPECT_EQ(manager->transform().GetChild(1)->gameObject().name, "Dust pool");

  PoolObject* nextDust = PoolOf(*dust).at(0).GetPoolObject();
  PoolObject* a = manager->ReuseObject<PoolObject>(fire, {}, {1, 0, 0, 0});
  PoolObject* b = manager->ReuseObject<PoolObject>(fire, {}, {1, 0, 0, 0});
  EXPECT_EQ(a->name(), "Fire");
  EXPECT_EQ(b->name(), "Fire");
  EXPECT_NE(a, b);
  EXPECT_EQ(manager->ReuseObject<PoolObject>(dust, {}, {1, 0, 0, 0}), nextDust);
}

TEST_F(PoolManagerTest, ARequestWithoutAPoolReturnsNoneAndShowsNothing) {
  PoolProbe* pooled = MakeTemplate("Pooled");
  PoolProbe* stray = MakeTemplate("Stray");
  manager->CreatePool(pooled->gameObject(), 2);
  PoolProbe* empty = MakeTemplate("Empty");
  manager->CreatePool(empty->gameObject(), 0);  // a key without copies
  const std::size_t objects = world.engine().FindObjectsOfType<PoolProbe>(true).size();

  EXPECT_EQ(manager->ReuseObject<PoolObject>(stray, {1, 2, 3}, {1, 0, 0, 0}), nullptr);
  EXPECT_EQ(manager->ReuseObject<PoolObject>(empty, {1, 2, 3}, {1, 0, 0, 0}), nullptr);
  EXPECT_EQ(manager->ReuseObject<PoolObject>(nullptr, {1, 2, 3}, {1, 0, 0, 0}), nullptr);

  EXPECT_EQ(world.engine().FindObjectsOfType<PoolProbe>(true).size(), objects);
  EXPECT_TRUE(stray->reuses.empty());
  EXPECT_EQ(stray->transform().position(), glm::vec3(0));
  EXPECT_TRUE(PoolOf(*empty).empty());
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_FALSE(PoolOf(*pooled).at(i).gameObject->activeSelf()) << "the other pool is untouched";
}

// A copy is handed out whatever it carries; what comes back is its PoolObject
// if that is of the type asked for.
TEST_F(PoolManagerTest, ReturnsTheCopysPoolObjectOnlyWhenThereIsOneOfTheTypeAskedFor) {
  // Without a PoolObject: moved and activated, and none comes back.
  auto* bare = test::Spawn<eng::ParticleSystem>("Bare");
  bare->playOnAwake = false;
  manager->CreatePool(bare->gameObject(), 1);
  PoolManager::ObjectInstance& bareCopy = PoolOf(*bare).at(0);
  EXPECT_FALSE(bareCopy.hasPoolObjectComponent);
  EXPECT_EQ(bareCopy.GetPoolObject(), nullptr);
  EXPECT_EQ(bareCopy.transform->parent(), manager->transform().GetChild(0));
  EXPECT_EQ(manager->ReuseObject(bare, {4, 0, 0}, {1, 0, 0, 0}), nullptr);
  EXPECT_TRUE(bareCopy.gameObject->activeSelf());
  EXPECT_EQ(bareCopy.transform->position(), glm::vec3(4, 0, 0));

  // A PoolFx asked for as a PoolObject, as itself, and through its effect.
  eng::GameObject* fx = eng::GameObject::Create("Fx");
  fx->AddComponent<eng::ParticleSystem>()->playOnAwake = false;
  auto* poolFx = fx->AddComponent<PoolFx>();
  manager->CreatePool(*fx, 1);
  PoolObject* fxCopy = PoolOf(*poolFx).at(0).GetPoolObject();
  ASSERT_NE(dynamic_cast<PoolFx*>(fxCopy), nullptr);
  EXPECT_EQ(manager->ReuseObject<PoolObject>(poolFx, {}, {1, 0, 0, 0}), fxCopy);
  EXPECT_EQ(manager->ReuseObject(poolFx, {}, {1, 0, 0, 0}), fxCopy);
  EXPECT_EQ(manager->ReuseObject(fx->GetComponent<eng::ParticleSystem>(), {5, 0, 0}, {1, 0, 0, 0}),
            nullptr);
  EXPECT_EQ(fxCopy->transform().position(), glm::vec3(5, 0, 0));  // handed out all the same
}

TEST_F(PoolManagerTest, ACopyDestroyedBehindThePoolsBackIsSkippedQuietly) {
  PoolProbe* prefab = MakeTemplate("Puff");
  manager->CreatePool(prefab->gameObject(), 2);
  PoolObject* survivor = PoolOf(*prefab).at(1).GetPoolObject();
  eng::Destroy(PoolOf(*prefab).at(0).gameObject.get());
  world.Frames(1);

  EXPECT_EQ(manager->ReuseObject<PoolObject>(prefab, {}, {1, 0, 0, 0}), nullptr);
  EXPECT_EQ(manager->ReuseObject<PoolObject>(prefab, {}, {1, 0, 0, 0}), survivor);
  EXPECT_EQ(PoolOf(*prefab).size(), 2u);
}

}  // namespace
