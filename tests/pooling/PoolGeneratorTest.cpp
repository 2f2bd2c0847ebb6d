// The scene's list of pools: read from the scene file, created when the
// generator first runs, in list order.

#include "pooling/PoolGenerator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "pooling/PoolManager.h"
#include "tests/pooling/PoolTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Boots a small scene whose generator lists four pools, one a repeat and one without a template,
// and follows the list from file to labels to the manager's pools. Further tests fill the list
// from code, copy a generator together with its templates, and feed broken records to the asset
// check. Both templates are inactive, so lookups have to include inactive objects.
constexpr const char* kScene = R"({"objects": [
  {"name": "Pools", "components": [
    {"type": "PoolManager"},
    {"type": "PoolGenerator", "pools": [
      {"prefab": {"ref": "fire"}, "count": 2},
      {"name": "old label", "prefab": {"ref": "dust"}, "count": 3},
      {"prefab": {"ref": "fire"}, "count": 5},
      {"name": "no template", "count": 4}]}]},
  {"name": "Fire Poof", "id": "fire", "active": false, "components": [{"type": "PoolObject"}]},
  {"name": "Dust Poof", "id": "dust", "active": false, "components": [{"type": "PoolObject"}]}
]})";

// Copies carry their template's name, but they sit under a pool holder, so the check for no parent
// picks out the template.
eng::GameObject* Named(const std::string& name) {
  for (PoolObject* po : eng::Current().FindObjectsOfType<PoolObject>(true))
    if (po->name() == name && !po->transform().parent()) return &po->gameObject();
  return nullptr;
}

TEST(PoolGeneratorTest, CreatesTheListedPoolsWhenItFirstRuns) {
  test::TestWorld world({kScene});
  world.Boot();
  auto* generator = eng::FindObjectOfType<PoolGenerator>();
  auto* manager = PoolManager::Instance();
  ASSERT_NE(generator, nullptr);
  ASSERT_NE(manager, nullptr);
  eng::GameObject* fire = Named("Fire Poof");
  eng::GameObject* dust = Named("Dust Poof");
  ASSERT_NE(fire, nullptr);
  ASSERT_NE(dust, nullptr);

  // Labels are the templates' names; nothing is made before the first frame.
  std::vector<std::string> names;
  // The written label "old label" gives way to the template's name, and the entry without a
  // template ends up with an empty one.
  for (auto& p : generator->pools) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Fire Poof", "Dust Poof", "Fire Poof", ""}));
  EXPECT_TRUE(manager->poolDictionary.empty());

  world.Frames(1);
  // Four entries give two pools: the third repeats the fire template and the fourth has nothing to
  // copy. The dictionary is keyed by the template's instance ID.
  ASSERT_EQ(manager->poolDictionary.size(), 2u);
  EXPECT_EQ(manager->poolDictionary.at(fire->GetInstanceID()).size(),
            2u);  // the later 5 is ignored
  EXPECT_EQ(manager->poolDictionary.at(dust->GetInstanceID()).size(), 3u);
  ASSERT_EQ(manager->transform().childCount(), 2);
  EXPECT_EQ(manager->transform().GetChild(0)->gameObject().name, "Fire Poof pool");
  EXPECT_EQ(manager->transform().GetChild(1)->gameObject().name, "Dust Poof pool");

  // Running again later makes nothing new.
  world.Frames(3);
  generator->CreatePools();
  EXPECT_EQ(manager->transform().GetChild(0)->childCount(), 2);
  EXPECT_EQ(manager->transform().GetChild(1)->childCount(), 3);
}

class PoolGeneratorCodeTest : public test::PoolTest {};

TEST_F(PoolGeneratorCodeTest, EveryPoolHoldsAtLeastOneCopy) {
  test::PoolProbe* a = MakeTemplate("A");
  test::PoolProbe* b = MakeTemplate("B");
  auto* generator = test::Spawn<PoolGenerator>("Generator");
  // These counts are set from code, so the file check that refuses them does not apply. CreatePool
  // on the manager accepts 0 and leaves an empty pool, so the minimum of one has to come from the
  // generator.
  generator->pools = {{"", a, 0}, {"", b, -3}};
  generator->CreatePools();
  EXPECT_EQ(PoolOf(*a).size(), 1u);
  EXPECT_EQ(PoolOf(*b).size(), 1u);
}

// References to objects inside the copied hierarchy move to their copies, while references to
// objects outside it stay as they were. Here "Inside" is a child of the holder and "Outside" is
// not.
TEST_F(PoolGeneratorCodeTest, ACopiedGeneratorListsTheCopiedTemplates) {
  auto* holder = eng::GameObject::Create("Level bits");
  auto* generator = holder->AddComponent<PoolGenerator>();
  test::PoolProbe* inside = MakeTemplate("Inside");
  inside->transform().SetParent(&holder->transform());
  test::PoolProbe* outside = MakeTemplate("Outside");
  generator->pools = {{"Inside", inside, 2}, {"Outside", outside, 3}};

  eng::GameObject* copy = world.engine().Instantiate(*holder);
  auto& pools = copy->GetComponent<PoolGenerator>()->pools;
  ASSERT_EQ(pools.size(), 2u);
  EXPECT_EQ(pools[0].prefab.get(),
            copy->transform().Find("Inside")->gameObject().GetComponent<PoolObject>());
  EXPECT_EQ(pools[1].prefab.get(), outside);
  EXPECT_EQ(pools[0].count, 2);
  EXPECT_EQ(pools[1].count, 3);
  EXPECT_EQ(pools[1].name, "Outside");
}

struct BadPool {
  const char* name;
  const char* record;
  // Empty when the record as a whole is at fault, in which case the expected path ends at the list
  // index.
  const char* path;  // below /objects/0/components/0/pools/0
};
void PrintTo(const BadPool& c, std::ostream* os) {
  *os << c.name;
}

class PoolRecordErrorTest : public ::testing::TestWithParam<BadPool> {};

TEST_P(PoolRecordErrorTest, NamesTheFileAndThePath) {
  const BadPool& c = GetParam();
  test::TestWorld w;
  w.WriteAsset(
      "scenes/pools.json",
      std::string(R"({"objects": [{"name": "Pools", "components": [)"
                  R"({"type": "PoolGenerator", "pools": [)") +
          c.record +
          R"(]}]}, {"name": "Puff", "id": "puff", "components": [{"type": "PoolObject"}]},)"
          R"( {"name": "Plain", "id": "plain"}]})");
  // The scene also holds "puff" with a PoolObject and "plain" without one, so the record under
  // test is the only thing wrong.
  std::string error = eng::CheckAssetFile(w.assetsDir(), "scenes/pools.json");
  const std::string where = std::string("scenes/pools.json: /objects/0/components/0/pools/0") +
                            (*c.path ? "/" : "") + c.path + ": ";
  // Finding the text at position 0 makes this a prefix test: file and path are fixed, the wording
  // after them is free. For a count of 0 the message must start with "scenes/pools.json:
  // /objects/0/components/0/pools/0/count: ".
  EXPECT_EQ(error.rfind(where, 0), 0u) << error;
}

// 2000000000 still fits a 32-bit int, so TooManyCopies needs an upper limit on the count and not
// just an overflow check.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoolRecordErrorTest,
    ::testing::Values(
        BadPool{"NoCopies", R"({"prefab": {"ref": "puff"}, "count": 0})", "count"},
        BadPool{"NegativeCount", R"({"prefab": {"ref": "puff"}, "count": -2})", "count"},
        BadPool{"FractionalCount", R"({"prefab": {"ref": "puff"}, "count": 1.5})", "count"},
        BadPool{"TooManyCopies", R"({"prefab": {"ref": "puff"}, "count": 2000000000})", "count"},
        BadPool{"UnknownKey", R"({"prefab": {"ref": "puff"}, "size": 3})", "size"},
        BadPool{"DanglingTemplate", R"({"prefab": {"ref": "gone"}})", "prefab"},
        BadPool{"TemplateWithoutPoolObject", R"({"prefab": {"ref": "plain"}})", "prefab"},
        BadPool{"NotARecord", R"("puff")", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
