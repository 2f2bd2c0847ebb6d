/*
 * Loads scene and prefab JSON through the engine and checks the result: field values, resolved
 * references, nesting depth, and error text that names the file and the JSON path. Holder is a
 * component registered only for these tests, so scenes can fill it and the tests can look it up
 * again. Tests that expect success boot a TestWorld on the scene and inspect the live objects.
 * Tests that expect failure mostly boot an empty first scene and check a later one, so the bad
 * text is not what the boot loads. A prefab has to be on disk before the boot or check that reads
 * it.
 */
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include "engine/AssetFile.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// The values are 0 and 1 with no gap, so 2 and -1 are the nearest numbers outside the list. The
// enum error cases below depend on that.
enum class Mood { Calm = 0, Angry = 1 };

// The default count of 3 differs from the 9, 42 and 5 that scenes write, so a count that was set
// can be told from one that was left alone.
class Holder : public eng::Component {
 public:
  int count = 3;
  float speed = 1.5f;
  std::string title = "none";
  bool flag = false;
  Mood mood = Mood::Calm;
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  eng::Ref<eng::GameObject> target;
  eng::Ref<Holder> other;
  std::vector<eng::Ref<eng::Transform>> points;
  std::vector<int> numbers;
  // Not registered as a field below, so no scene can set it. It starts at -1, which no test uses
  // as a count, and shows whether Awake ran and what count it found.
  int awakeSawCount = -1;
  void Awake() override { awakeSawCount = count; }
};

}  // namespace

// A specialization must be declared in a namespace that encloses eng, so the unnamed namespace is
// closed before it and reopened after it. It also has to come before any code that makes the
// compiler instantiate EnumNames for Mood.
template <>
struct eng::EnumNames<Mood> {
  // Both spellings of a mood depend on this table: "Angry" is looked up by name, and the error for
  // a bad number lists the pairs as 0 (Calm), 1 (Angry).
  static constexpr std::pair<const char*, Mood> table[] = {{"Calm", Mood::Calm},
                                                           {"Angry", Mood::Angry}};
};

namespace {

// A key in a scene must match one of these strings, not the C++ member name. A key that is absent
// here, such as "cuont", is refused with the path of that key.
ENG_COMPONENT(Holder, f("count", &Holder::count); f("speed", &Holder::speed);
              f("title", &Holder::title); f("flag", &Holder::flag); f("mood", &Holder::mood);
              f("offset", &Holder::offset); f("tint", &Holder::tint); f("target", &Holder::target);
              f("other", &Holder::other); f("points", &Holder::points);
              f("numbers", &Holder::numbers););

TEST(SceneFile, FieldsOverrideCodeDefaultsAndReferencesResolve) {
  // A refers to b and b/Tip, which stand later in the text, and also to itself. References can
  // therefore only be resolved once every object of the scene exists.
  test::TestWorld w({R"({"objects": [
    {"name": "A", "id": "a", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Holder", "count": 9, "title": "hi", "mood": "Angry", "tint": "#ff000080",
                     "target": {"ref": "b"}, "other": {"ref": "b"}, "points": [{"ref": "b/Tip"}, {"ref": "a"}],
                     "numbers": [4, 5]}]},
    {"name": "B", "id": "b", "components": [{"type": "Holder"}],
     "children": [{"name": "Tip", "position": [0, 0, 2]}]}]})"});
  w.Boot();
  // The test relies on results coming back in file order: A's holder first, then B's.
  auto holders = w.engine().FindObjectsOfType<Holder>();
  ASSERT_EQ(holders.size(), 2u);
  Holder* a = holders[0];
  Holder* b = holders[1];
  EXPECT_EQ(a->count, 9);
  EXPECT_EQ(a->awakeSawCount, 9);   // fields are set before Awake
  EXPECT_FLOAT_EQ(a->speed, 1.5f);  // untouched default
  EXPECT_EQ(a->title, "hi");
  EXPECT_EQ(a->mood, Mood::Angry);
  // The last two hex digits of "#ff000080" are alpha: 0x80 is 128, so the value is 128/255, about
  // 0.502.
  EXPECT_NEAR(a->tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(a->target.get(), &b->gameObject());
  EXPECT_EQ(a->other.get(), b);
  ASSERT_EQ(a->points.size(), 2u);
  EXPECT_EQ(a->points[0]->name(), "Tip");
  EXPECT_EQ(a->points[1].get(), &a->transform());
  EXPECT_EQ(a->numbers, (std::vector<int>{4, 5}));
  EXPECT_NEAR(a->transform().position().y, 2.0f, 1e-6);
  EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5);  // yaw 90: facing +x
}

// One broken scene and what its message must contain. The path and the problem are searched for
// separately, so a case does not fix the whole wording.
struct BadCase {
  const char* what;
  const char* scene;
  const char* path;     // expected JSON path in the message
  const char* problem;  // expected words in the message
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.what;
}

class SceneFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneFileErrors, NameTheFileAndThePath) {
  const BadCase& c = GetParam();
  // The empty scene comes first and is the one booted. The bad text is second, which makes it
  // scenes/s1.json, the name checked below.
  test::TestWorld w({R"({"objects": []})", c.scene});
  w.Boot();
  std::string error = eng::CheckAssetFile(w.assetsDir(), "scenes/s1.json");
  EXPECT_NE(error.find("scenes/s1.json: "), std::string::npos) << error;
  EXPECT_NE(error.find(c.path), std::string::npos) << error;
  EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  // A failed file leaves nothing behind.
  EXPECT_TRUE(w.engine().FindObjectsOfType<Holder>(true).empty());
}

// The number cases sit on different limits. 1e400 is beyond a double (about 1.8e308), while 1e39
// fits a double but not a float (about 3.4e38). 99999999999 and -3000000000 fit 64 bits but not a
// 32-bit int, and 18446744073709551615 is 2^64 - 1, above the largest signed 64-bit value. List
// elements get their own index in the path, as in /numbers/1, and a duplicate id is reported at
// its second use.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadCase{"unknown type", R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})",
                "/objects/0/components/0/type", "unknown component type \"Nope\""},
        BadCase{"unknown field",
                R"({"objects": [{"name": "x", "components": [{"type": "Holder", "cuont": 1}]}]})",
                "/objects/0/components/0/cuont", "has no field \"cuont\""},
        BadCase{
            "wrong value type",
            R"({"objects": [{"name": "x", "components": [{"type": "Holder", "count": "three"}]}]})",
            "/objects/0/components/0/count", "expected a whole number"},
        BadCase{
            "dangling reference",
            R"({"objects": [{"name": "x", "children": [{"name": "y", "components": [{"type": "Holder", "target": {"ref": "ghost"}}]}]}]})",
            "/objects/0/children/0/components/0/target", "no object has the id \"ghost\""},
        BadCase{
            "reference to a missing child",
            R"({"objects": [{"name": "x", "id": "x", "components": [{"type": "Holder", "points": [{"ref": "x/Arm"}]}]}]})",
            "/objects/0/components/0/points/0", "has no child \"Arm\""},
        BadCase{
            "component reference to an object without it",
            R"({"objects": [{"name": "x", "id": "x"}, {"name": "y", "components": [{"type": "Holder", "other": {"ref": "x"}}]}]})",
            "/objects/1/components/0/other", "no component"},
        BadCase{
            "unknown enum name",
            R"({"objects": [{"name": "x", "components": [{"type": "Holder", "mood": "Sad"}]}]})",
            "/objects/0/components/0/mood", "unknown value \"Sad\""},
        BadCase{"short vector", R"({"objects": [{"name": "x", "position": [1, 2]}]})",
                "/objects/0/position", "array of 3 numbers"},
        BadCase{"unknown object key", R"({"objects": [{"name": "x", "colour": 1}]})",
                "/objects/0/colour", "unknown key"},
        BadCase{"duplicate id",
                R"({"objects": [{"name": "x", "id": "d"}, {"name": "y", "id": "d"}]})",
                "/objects/1/id", "used twice"},
        BadCase{"not JSON", R"({"objects": [)", "/objects/0: not valid JSON", "not valid JSON"},
        BadCase{
            "number beyond double range",
            R"({"objects": [{"name": "x", "components": [{"type": "Holder", "speed": 1e400}]}]})",
            "/objects/0/components/0/speed: a number out of range", "1e400"},
        BadCase{"negative number beyond double range",
                R"({"objects": [{"name": "x", "position": [0, -1e400, 0]}]})",
                "/objects/0/position/1: a number out of range", "-1e400"},
        BadCase{
            "number beyond float range",
            R"({"objects": [{"name": "x", "components": [{"type": "Holder", "speed": 1e39}]}]})",
            "/objects/0/components/0/speed", "out of range"},
        BadCase{
            "whole number beyond the field's type",
            R"({"objects": [{"name": "x", "components": [{"type": "Holder", "count": 99999999999}]}]})",
            "/objects/0/components/0/count", "99999999999 is out of range"},
        BadCase{
            "negative whole number beyond the field's type",
            R"({"objects": [{"name": "x", "components": [{"type": "Holder", "numbers": [1, -3000000000]}]}]})",
            "/objects/0/components/0/numbers/1", "-3000000000 is out of range"},
        BadCase{
            "whole number beyond 64 bits",
            R"({"objects": [{"name": "x", "components": [{"type": "Holder", "count": 18446744073709551615}]}]})",
            "/objects/0/components/0/count", "out of range"},
        BadCase{"enum number past its list",
                R"({"objects": [{"name": "x", "components": [{"type": "Holder", "mood": 2}]}]})",
                "/objects/0/components/0/mood", "2 is not one of the values 0 (Calm), 1 (Angry)"},
        BadCase{"negative enum number",
                R"({"objects": [{"name": "x", "components": [{"type": "Holder", "mood": -1}]}]})",
                "/objects/0/components/0/mood", "-1 is not one of the values"},
        BadCase{
            "enum flags outside the listed bits",
            R"({"objects": [{"name": "x", "components": [{"type": "Rigidbody", "constraints": 1}]}]})",
            "/objects/0/components/0/constraints", "1 is not one of the values"},
        BadCase{
            "a count that sizes memory above its limit",
            R"({"objects": [{"name": "x", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]}]})",
            "/objects/0/components/0/maxParticles", "out of range (0 to 100000)"},
        BadCase{"a folder as a prefab", R"({"objects": [{"prefab": "scenes"}]})",
                "/objects/0/prefab", "not a regular file"},
        BadCase{"missing prefab", R"({"objects": [{"prefab": "prefabs/None.json"}]})",
                "/objects/0/prefab", "cannot open"}),
    test::PrintedName());

TEST(SceneFile, EnumFlagsCombineTheListedBits) {
  // 6 is 4 + 2, two bits in one number. The table above shows the other side: 1 is refused for
  // this same field.
  test::TestWorld w({R"({"objects": [{"name": "x", "components": [{"type": "Rigidbody",
                                      "constraints": 6}]}]})"});
  w.Boot();
  auto bodies = w.engine().FindObjectsOfType<eng::Rigidbody>();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]->constraints, static_cast<eng::RigidbodyConstraints>(6));
}

// Nested objects or lists, `levels` deep, around an empty object.
std::string Nested(const std::string& open, const std::string& close, int levels) {
  std::string s;
  // Reserves the exact final length, the 2 being the "{}" in the middle. With a million levels
  // this avoids repeated regrowth of the string.
  s.reserve((open.size() + close.size()) * static_cast<std::size_t>(levels) + 2);
  for (int i = 0; i < levels; ++i) s += open;
  s += "{}";
  // The closers go after the core, so Nested("[", "]", 2) gives "[[{}]]". The core is a level of
  // its own, which makes the text one level deeper than the count of wrappers.
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

TEST(SceneFile, NestingDeeperThanTheLimitIsAnErrorNotAStackOverflow) {
  // Each child adds two levels, its object and its "children" list, so 50000 children make over
  // 100000 levels. The other text reaches a million with bare lists, which is not even the shape
  // of a scene.
  const std::string children =
      R"({"objects": [)" + Nested(R"({"name": "c", "children": [)", "]}", 50000) + "]}";
  test::TestWorld w({R"({"objects": []})", children, Nested("[", "]", 1000000)});
  w.Boot();
  for (const char* file : {"scenes/s1.json", "scenes/s2.json"}) {
    std::string error = eng::CheckAssetFile(w.assetsDir(), file);
    // rfind with start position 0 can only match at the very beginning, so this is a "starts with"
    // test. The printed message is cut to 200 characters because a path through deep nesting can
    // be very long.
    EXPECT_EQ(error.rfind(std::string(file) + ": /", 0), 0u) << error.substr(0, 200);
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos)
        << error.substr(0, 200);
  }
  // The path must lead down through the children to where the limit was passed, not just name the
  // top of the file.
  EXPECT_NE(eng::CheckAssetFile(w.assetsDir(), "scenes/s1.json")
                .find("scenes/s1.json: /objects/0/children/0/children/0/"),
            std::string::npos);
}

// 64 levels of lists and objects are allowed, the 65th is not, whichever way
// the text is read (a file that is fine is parsed without keeping its path).
TEST(SceneFile, SixtyFourLevelsParseAndSixtyFiveAreRefused) {
  // Lists and objects are both tried because each kind of bracket has to count towards the same
  // limit.
  for (const char* open : {"[", "{\"k\": "}) {
    const std::string close = open[0] == '[' ? "]" : "}";
    // 63 wrappers plus the inner "{}" make exactly 64 levels, the deepest text allowed.
    EXPECT_NO_THROW(eng::ParseAssetJson(Nested(open, close, 63), "deep.json")) << open;
    try {
      // One wrapper more gives 65 levels, so this call has to throw.
      eng::ParseAssetJson(Nested(open, close, 64), "deep.json");
      // Reached only when nothing was thrown. ADD_FAILURE records the failure and goes on, so the
      // other bracket kind is still tried.
      ADD_FAILURE() << open << ": 65 levels parsed";
    } catch (const eng::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos)
          << e.what();
    }
  }
}

// The text stays just inside the limit: 2 levels for the outer object and its list, 30 times 2 for
// the children, and 1 for the innermost "{}", 63 in all.
TEST(SceneFile, ThirtyLevelsOfChildrenLoad) {
  test::TestWorld w(
      {R"({"objects": [)" + Nested(R"({"name": "c", "children": [)", "]}", 30) + "]}"});
  w.Boot();
  // 30 named objects plus the innermost "{}", which counts as an object although it has no keys.
  EXPECT_EQ(w.engine().scenes.GetActiveScene()->objectCount(), 31);
}

TEST(SceneFile, ABadNumberInAPrefabNamesThePrefabAndItsPath) {
  test::TestWorld w({R"({"objects": []})", R"({"objects": [{"prefab": "prefabs/Big.json"}]})"});
  w.WriteAsset("prefabs/Big.json", R"({"object": {"name": "Big", "scale": [1, 1e400, 1]}})");
  w.Boot();
  std::string error = eng::CheckAssetFile(w.assetsDir(), "scenes/s1.json");
  // The message is a chain: the scene and the place that names the prefab, then the prefab file
  // and the place inside it. Index 1 is the middle number of "scale".
  EXPECT_NE(error.find("scenes/s1.json: /objects/0/prefab: prefab prefabs/Big.json: "
                       "/object/scale/1: a number out of range"),
            std::string::npos)
      << error;
}

TEST(SceneFile, TwoOverridesOfOneReferenceListLeaveTheLastOne) {
  // Each override replaces the list whole; the longer second list moves to new
  // memory, so nothing may still point into the old one when references resolve.
  test::TestWorld w({R"({"objects": [
    {"name": "A", "id": "a"}, {"name": "B", "id": "b"}, {"name": "C", "id": "c"},
    {"prefab": "prefabs/Thing.json", "name": "Thing",
     "overrides": [{"type": "Holder", "fields": {"points": [{"ref": "a"}], "target": {"ref": "a"}}},
                   {"type": "Holder", "fields": {"points": [{"ref": "c"}, {"ref": "b"}, {"ref": "a"}],
                                                  "target": {"ref": "b"}}}]}]})"});
  // Written before the boot because the booted scene instantiates it. Its own list holds two
  // references, which the overrides have to displace.
  w.WriteAsset("prefabs/Thing.json",
               R"({"object": {"name": "Thing", "id": "root", "children": [{"name": "Tip"}],
                   "components": [{"type": "Holder", "points": [{"ref": "root/Tip"}, {"ref": "root"}]}]}})");
  w.Boot();
  auto holders = w.engine().FindObjectsOfType<Holder>();
  ASSERT_EQ(holders.size(), 1u);
  std::vector<std::string> names;
  for (auto& p : holders[0]->points) names.push_back(p->name());
  // Had the lists been appended there would be six names: two from the prefab, one from the first
  // override and three from the second. The order is that of the file, not of the ids.
  EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(holders[0]->target->name, "B");
}

TEST(SceneFile, PrefabInstancesTakeOverridesAndKeepTheirOwnIds) {
  // The override finds its component by "path", relative to the instance's root, and by "type".
  // Its reference to "goal" is looked up among the scene's ids, not the prefab's.
  test::TestWorld w({R"({"objects": [
    {"name": "Goal", "id": "goal"},
    {"prefab": "prefabs/Thing.json", "name": "Thing 1", "id": "t1", "position": [0, 0, 5],
     "overrides": [{"path": "Arm", "type": "Holder", "fields": {"count": 42, "target": {"ref": "goal"}}}]},
    {"prefab": "prefabs/Thing.json", "name": "Thing 2"}]})"});
  // Both instances carry the ids of this one file, so "root" must be scoped to each instance.
  // Otherwise the second instance would count as a duplicate id, or its reference would lead into
  // the first.
  w.WriteAsset("prefabs/Thing.json", R"({"object": {"name": "Thing", "id": "root",
      "children": [{"name": "Arm", "components": [{"type": "Holder", "other": {"ref": "root/Arm"}}]}]}})");
  w.Boot();
  auto holders = w.engine().FindObjectsOfType<Holder>();
  ASSERT_EQ(holders.size(), 2u);
  EXPECT_EQ(holders[0]->count, 42);
  EXPECT_EQ(holders[0]->target->name, "Goal");
  EXPECT_EQ(holders[0]->other.get(), holders[0]);  // the prefab's own reference, per instance
  // The second instance has no overrides and keeps the default, so the 42 was not written into
  // anything the instances share.
  EXPECT_EQ(holders[1]->count, 3);
  EXPECT_EQ(holders[1]->other.get(), holders[1]);
  EXPECT_EQ(holders[0]->transform().parent()->gameObject().name, "Thing 1");
  // Arm has no position of its own, so its world z is the 5 that the scene gave the instance's
  // root.
  EXPECT_NEAR(holders[0]->transform().position().z, 5.0f, 1e-6);
}

TEST(Instantiate, CopiesFieldsAndPointsInnerReferencesAtTheCopies) {
  test::TestWorld w({R"({"objects": [
    {"name": "Outside", "id": "out"},
    {"name": "Template", "id": "tpl", "components": [{"type": "Holder", "count": 5, "target": {"ref": "out"},
                                                       "points": [{"ref": "tpl/Hand"}]}],
     "children": [{"name": "Hand", "position": [1, 0, 0]}]}]})"});
  w.Boot();
  Holder* original = w.engine().FindObjectsOfType<Holder>()[0];
  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation. The copy is moved but not turned.
  eng::GameObject* copy =
      w.engine().Instantiate(original->gameObject(), glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
  Holder* h = copy->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h, original);
  EXPECT_EQ(h->count, 5);
  // The copy's Awake must find the copied count, not the default of 3.
  EXPECT_EQ(h->awakeSawCount, 5);
  EXPECT_EQ(h->target.get(), original->target.get());  // outside the copy: the same object
  ASSERT_EQ(h->points.size(), 1u);
  EXPECT_EQ(h->points[0].get(), copy->transform().Find("Hand"));  // inside: the copy's own hand
  // Hand sits at local (1, 0, 0) under a root placed at z 10, so its world z is 10. The original's
  // hand would give 0.
  EXPECT_NEAR(h->points[0]->position().z, 10.0f, 1e-5);
}

}  // namespace
