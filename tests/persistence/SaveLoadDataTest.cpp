/*
 * Checks the text form of the saved game in both directions: what a fresh game writes, that
 * written text reads back unchanged, and what is made of old, damaged or foreign text. In these
 * cases FromJson returns false for text that is not a complete JSON object and leaves the data as
 * it was. Other text loads: good values are kept, bad ones are replaced or dropped and reported in
 * the problems list, and absent members take fresh values without a report. The fresh text is both
 * the expected output and the measure of unchanged data.
 */
#include "persistence/SaveLoadData.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

namespace {

// Compared as one whole string, so the order of members and the lack of spaces count as much as
// the values. Adding a saved member or changing a default changes this text.
const std::string kFresh =
    R"({"Game":{"Level":{"value":1},"Coins":{"value":0},"CurrentSkinIndex":{"value":0},"UnlockedSkins":[0],)"
    R"("OpenToUnlockSkins":[1]},"Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}})";

TEST(SaveLoadData, AFreshGameIsStoredAsExactlyThisText) {
  EXPECT_EQ(SaveLoadData().ToJson(), kFresh);
}

TEST(SaveLoadData, ReadsBackWhatItWrote) {
  SaveLoadData a;
  a.Game.Level.value = 12;
  a.Game.Coins.value = 345;
  a.Game.CurrentSkinIndex.value = 2;
  // Not in ascending order: a reader or writer that sorted the list would give 0, 1, 2 and fail
  // the comparison.
  a.Game.UnlockedSkins = {0, 2, 1};
  a.Settings.VibrationEnabled.value = false;
  SaveLoadData b;
  std::vector<std::string> problems;
  ASSERT_TRUE(b.FromJson(a.ToJson(), problems));
  EXPECT_TRUE(problems.empty());
  // Comparing the two texts covers every member that is written, including those this test leaves
  // at their fresh values.
  EXPECT_EQ(b.ToJson(), a.ToJson());
}

struct LoadCase {
  const char* what;
  const char* text;
  int level, coins, skin;
  // No text in the table holds OpenToUnlockSkins, so offered is the fresh {1} in every row.
  std::vector<int> unlocked, offered;
  bool sound, vibration;
  // An absent or unknown member is no problem and leaves this false; a value that is present but
  // unusable makes it true.
  bool repaired;  // a problem was reported
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.what;
}

class SaveLoadDataLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SaveLoadDataLoad, KeepsWhatIsGoodAndFreshensTheRest) {
  const LoadCase& c = GetParam();
  SaveLoadData d;
  std::vector<std::string> problems;
  // Even a section of the wrong type must not fail the load, since the other section can still be
  // good. An assertion here stops the case before values of a failed load are compared.
  ASSERT_TRUE(d.FromJson(c.text, problems));
  EXPECT_EQ(d.Game.Level.value, c.level);
  EXPECT_EQ(d.Game.Coins.value, c.coins);
  EXPECT_EQ(d.Game.CurrentSkinIndex.value, c.skin);
  EXPECT_EQ(d.Game.UnlockedSkins, c.unlocked);
  EXPECT_EQ(d.Game.OpenToUnlockSkins, c.offered);
  EXPECT_EQ(d.Settings.SoundEnabled.value, c.sound);
  EXPECT_EQ(d.Settings.VibrationEnabled.value, c.vibration);
  EXPECT_EQ(!problems.empty(), c.repaired);
}

// The large numbers are chosen so that cutting them to 32 bits would give believable values:
// 4294967302 is 2^32 + 6 and would become level 6, -4294967196 is -2^32 + 100 and would become 100
// coins. Skin 0 belongs to every player, so an unlocked list of [2,3] comes back as {0, 2, 3}.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveLoadDataLoad,
    ::testing::Values(
        LoadCase{
            "older save without OpenToUnlockSkins",
            R"({"Game":{"Level":{"value":4},"Coins":{"value":60},"CurrentSkinIndex":{"value":0},"UnlockedSkins":[0]},)"
            R"("Settings":{"SoundEnabled":{"value":false},"VibrationEnabled":{"value":true}}})",
            4,
            60,
            0,
            {0},
            {1},
            false,
            true,
            false},
        LoadCase{"unknown members are ignored",
                 R"({"Game":{"Level":{"value":3},"Gems":5},"Extra":true})",
                 3,
                 0,
                 0,
                 {0},
                 {1},
                 true,
                 true,
                 false},
        LoadCase{
            "null and mistyped members take fresh values",
            R"({"Game":{"Level":null,"Coins":{"value":"lots"},"CurrentSkinIndex":{"value":1.5},"UnlockedSkins":{}},)"
            R"("Settings":{"SoundEnabled":{"value":0}}})",
            1,
            0,
            0,
            {0},
            {1},
            true,
            true,
            true},
        LoadCase{"impossible values are made sane",
                 R"({"Game":{"Level":{"value":-4},"Coins":{"value":-20},"UnlockedSkins":[2,3]}})",
                 1,
                 0,
                 0,
                 {0, 2, 3},
                 {1},
                 true,
                 true,
                 true},
        LoadCase{"level zero becomes one",
                 R"({"Game":{"Level":{"value":0}}})",
                 1,
                 0,
                 0,
                 {0},
                 {1},
                 true,
                 true,
                 true},
        LoadCase{"bad list entries are dropped, good ones kept",
                 R"({"Game":{"UnlockedSkins":[0,"x",2,null,9999999999]}})",
                 1,
                 0,
                 0,
                 {0, 2},
                 {1},
                 true,
                 true,
                 true},
        LoadCase{"whole numbers beyond 32 bits keep the fresh value, never wrap",
                 R"({"Game":{"Level":{"value":4294967302},"Coins":{"value":-4294967196},)"
                 R"("CurrentSkinIndex":{"value":18446744073709551615}}})",
                 1,
                 0,
                 0,
                 {0},
                 {1},
                 true,
                 true,
                 true},
        LoadCase{"list entries beyond 64 bits signed are dropped, never wrapped",
                 R"({"Game":{"UnlockedSkins":[0,18446744073709551615,3]}})",
                 1,
                 0,
                 0,
                 {0, 3},
                 {1},
                 true,
                 true,
                 true},
        LoadCase{"a section of the wrong type",
                 R"({"Game":[1,2],"Settings":{"VibrationEnabled":{"value":false}}})",
                 1,
                 0,
                 0,
                 {0},
                 {1},
                 true,
                 false,
                 true}),
    [](const auto& info) { return test::CaseName(info.param.what); });

TEST(SaveLoadData, TextThatIsNotAnObjectIsRefusedAndChangesNothing) {
  // The last text holds a readable level 2 but is never closed. The level must not slip into the
  // data, which is why the whole data is compared and not just the result. Each text gets its own
  // object, so one failure cannot disturb the next.
  for (const char* bad : {"", "{", "[1]", "\"Game\"", "{\"Game\":{\"Level\":{\"value\":2}"}) {
    SaveLoadData d;
    std::vector<std::string> problems;
    EXPECT_FALSE(d.FromJson(bad, problems)) << bad;
    EXPECT_EQ(d.ToJson(), kFresh);
  }
}

}  // namespace
