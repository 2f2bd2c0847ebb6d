// Element fields in scene files take only the ten elements.

#include <gtest/gtest.h>

#include "core/PowerType.h"
#include "engine/SceneFile.h"
#include "tests/support/TestWorld.h"

namespace {

// The value is raw JSON put into the scene text as it stands, so a name has to bring its own
// quotes. The last field is a part of the expected message.
struct BadElement {
  const char* component;
  const char* value;
  const char* says;
};

class PowerTypeInFiles : public ::testing::TestWithParam<BadElement> {};

TEST_P(PowerTypeInFiles, AValueOutsideTheTenIsAnErrorWithFileAndPath) {
  const BadElement& c = GetParam();
  // The faulty scene comes second, as s1, so the world boots from the empty one and the bad file
  // is only read by the check.
  test::TestWorld w(
      {R"({"objects": []})", std::string(R"({"objects": [{"name": "x", "components": [)"
                                         R"({"type": ")") +
                                 c.component + R"(", "powerType": )" + c.value + "}]}]}"});
  w.Boot();
  const std::string error = eng::CheckAssetFile(w.assetsDir(), "scenes/s1.json");
  // Found at position 0, so the message has to begin with the file and the path to the field.
  EXPECT_EQ(error.rfind("scenes/s1.json: /objects/0/components/0/powerType: ", 0), 0u) << error;
  EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

// The numbers 10 and -1 lie just outside the range 0 to 9 on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, PowerTypeInFiles,
    ::testing::Values(BadElement{"PrefabMover", "10", "10 is not one of the values 0 (Fire)"},
                      BadElement{"Portal", "99", "99 is not one of the values"},
                      BadElement{"SwampDemon", "-1", "-1 is not one of the values"},
                      BadElement{"Portal", "\"Plasma\"", "unknown value \"Plasma\""}));

TEST(PowerTypeInFiles, EachOfTheTenLoadsByNumberAndByName) {
  // One file holds the element as a number and as a name, so each round checks both spellings.
  for (int i = 0; i < kPowerTypeCount; ++i) {
    const std::string name = PowerTypeName(static_cast<PowerType>(i));
    test::TestWorld w({R"({"objects": [{"name": "x", "components": [
        {"type": "Portal", "powerType": )" +
                       std::to_string(i) + R"(},
        {"type": "PrefabMover", "powerType": ")" +
                       name + R"("}]}]})"});
    EXPECT_EQ(eng::CheckAssetFile(w.assetsDir(), "scenes/s0.json"), "") << name;
  }
}

}  // namespace
