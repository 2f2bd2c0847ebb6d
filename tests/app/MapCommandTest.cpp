// `runner map`: a level's top-down picture, drawn in software from the loaded
// level's objects, with the bot's route over it on request.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/LevelMap.h"
#include "app/MapCommand.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

const std::string kAssets = std::string(RUNNER_SOURCE_DIR) + "/assets";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class MapExe : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("runner-map-test"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Run(const std::string& args) {
    const std::string cmd = "timeout -k 5 120 " + std::string(RUNNER_EXE) + " " + args + " >" +
                            dir_ + "/out 2>" + dir_ + "/err </dev/null";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string err() const { return Slurp(dir_ + "/err"); }
  std::string dir_;
};

LevelMapData::Pickup FirstPowerUp(const LevelMapData& map) {
  return *std::min_element(
      map.powerUps.begin(), map.powerUps.end(),
      [](const auto& a, const auto& b) { return a.area.min.y < b.area.min.y; });
}

TEST(LevelMap, TheFirstPowerUpIsDrawnInItsElementColourAtItsPlace) {
  const LevelMapData data = CaptureLevelMap(kAssets, 1, false);
  ASSERT_FALSE(data.powerUps.empty());
  const LevelMapData::Pickup first = FirstPowerUp(data);
  const glm::vec2 centre = (first.area.min + first.area.max) * 0.5f;
  const LevelMap map(data);
  const glm::ivec2 at = map.PixelOf(centre);
  ASSERT_GE(at.x, 0);
  ASSERT_LT(at.x, map.image().width);
  EXPECT_EQ(map.image().At(at.x, at.y), LevelMap::ElementColor(first.power));
  // Off the track beside it, nothing is drawn in that colour.
  const glm::ivec2 beside = map.PixelOf({-LevelMap::kHalfWidth + 0.5f, centre.y});
  EXPECT_NE(map.image().At(beside.x, beside.y), LevelMap::ElementColor(first.power));

  // One off the middle is drawn on its own side, not mirrored.
  const auto off = std::find_if(data.powerUps.begin(), data.powerUps.end(), [](const auto& p) {
    return std::abs(p.area.min.x + p.area.max.x) > 2.0f;
  });
  ASSERT_NE(off, data.powerUps.end());
  const glm::vec2 side = (off->area.min + off->area.max) * 0.5f;
  const glm::ivec2 drawn = map.PixelOf(side), mirror = map.PixelOf({-side.x, side.y});
  EXPECT_EQ(map.image().At(drawn.x, drawn.y), LevelMap::ElementColor(off->power));
  EXPECT_NE(map.image().At(mirror.x, mirror.y), LevelMap::ElementColor(off->power));
  // The runner's right is the picture's right, and its forward is up.
  EXPECT_EQ(drawn.x < map.PixelOf({0.0f, side.y}).x, side.x < 0.0f);
  EXPECT_LT(map.PixelOf({side.x, side.y + 2.0f}).y, drawn.y);
}

TEST(LevelMap, ElementsAreDrawnInTheColoursOfTheirPowerUps) {
  // The colour a power-up prefab shows first is its element's colour on the map.
  for (int e = 0; e < kPowerTypeCount; ++e) {
    const PowerType power = static_cast<PowerType>(e);
    SCOPED_TRACE(PowerTypeName(power));
    std::ifstream in(kAssets + "/prefabs/track/" + PowerTypeName(power) + "PowerUp.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find("\"_BaseColor\"");
    ASSERT_NE(at, std::string::npos);
    const auto hash = text.find('#', at);
    const unsigned long rgb = std::stoul(text.substr(hash + 1, 6), nullptr, 16);
    const glm::u8vec4 c = LevelMap::ElementColor(power);
    EXPECT_EQ(c, glm::u8vec4((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 255));
  }
}

TEST(LevelMap, MovingHazardsSweepMoreThanWhereTheyStand) {
  const LevelMapData data = CaptureLevelMap(kAssets, 1, false);
  ASSERT_FALSE(data.hazards.empty());
  int moving = 0;
  for (const auto& h : data.hazards) {
    glm::vec2 lo = h.at.min, hi = h.at.max;
    for (const auto& s : h.sweep) {
      lo = glm::min(lo, s.min);
      hi = glm::max(hi, s.max);
    }
    // The sweep holds where it stood; a swinging or sliding one reaches well past it.
    EXPECT_LE(lo.x, h.at.min.x);
    EXPECT_GE(hi.x, h.at.max.x);
    if ((hi.x - lo.x) - (h.at.max.x - h.at.min.x) > 1.0f) ++moving;
  }
  EXPECT_GT(moving, 0);
}

TEST(LevelMap, TheBotsRouteRunsFromTheStartThroughTheGateAndIsMarkedWon) {
  const LevelMapData data = CaptureLevelMap(kAssets, 1, true);
  EXPECT_EQ(data.outcome, LevelMapData::Outcome::Won);
  ASSERT_FALSE(data.route.empty());
  EXPECT_LT(glm::distance(data.route.front(), data.runnerStart), 1.0f);
  ASSERT_TRUE(data.hasGate);
  float farthest = data.route.front().y;
  for (const glm::vec2& p : data.route) farthest = std::max(farthest, p.y);
  EXPECT_GT(farthest, data.gate.max.y);
  // The beaten enemy flew down the platform to the wall the finale placed.
  ASSERT_FALSE(data.flight.empty());
  ASSERT_FALSE(data.walls.empty());
  EXPECT_GT(data.flight.back().y, data.flight.front().y + 50.0f);
  EXPECT_NEAR(data.flight.back().y, data.walls.front().min.y, 6.0f);
}

TEST(LevelMap, TheRoutesEndIsMarkedDeadRedOrWonGreen) {
  // A bare level: a strip of track, and a route that ends 30 units on.
  LevelMapData data;
  data.level = 7;
  data.ground.push_back({{-3.0f, -2.0f}, {3.0f, 60.0f}});
  for (float z = 0.0f; z <= 30.0f; z += 0.5f) data.route.push_back({z / 15.0f, z});
  const glm::vec2 end = data.route.back();
  auto red = [](glm::u8vec4 c) { return c.x > 200 && c.y < 90 && c.z < 90; };
  auto green = [](glm::u8vec4 c) { return c.y > 200 && c.x < 120 && c.z < 160; };

  data.outcome = LevelMapData::Outcome::Died;
  const LevelMap died(data);
  const glm::ivec2 at = died.PixelOf(end);
  EXPECT_TRUE(red(died.image().At(at.x, at.y)));  // the cross's centre
  data.outcome = LevelMapData::Outcome::Won;
  const LevelMap won(data);
  EXPECT_FALSE(red(won.image().At(at.x, at.y)));
  int ring = 0;  // the ring around the end, 7 to 10 pixels out
  for (int dx = -10; dx <= 10; ++dx)
    if (green(won.image().At(at.x + dx, at.y)) && std::abs(dx) >= 7) ++ring;
  EXPECT_GE(ring, 2);
  data.outcome = LevelMapData::Outcome::Unfinished;
  const LevelMap unfinished(data);
  EXPECT_FALSE(red(unfinished.image().At(at.x, at.y)));
  EXPECT_FALSE(green(unfinished.image().At(at.x + 9, at.y)));
}

TEST_F(MapExe, ThePictureIsTheSameEveryTimeAndIsTheOneTheMapDraws) {
  const std::string a = dir_ + "/a.png", b = dir_ + "/b.png";
  ASSERT_EQ(Run("map --level 1 " + a + " --assets " + kAssets), 0) << err();
  ASSERT_EQ(Run("map --assets " + kAssets + " " + b + " --level 1"), 0) << err();
  const std::string first = Slurp(a);
  ASSERT_GT(first.size(), 8u);
  EXPECT_EQ(first.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(first, Slurp(b));
  // The file holds the picture drawn here, power-up and all.
  const LevelMap map(CaptureLevelMap(kAssets, 1, false));
  const std::string here = dir_ + "/here.png";
  ASSERT_TRUE(eng::SavePng(here, map.image()));
  EXPECT_EQ(first, Slurp(here));
}

struct BadMap {
  // OUT: a picture in the test's folder; COPY: a copy of the game's assets
  // whose level 2 has a field no component knows and whose level 3 is empty.
  const char* args;
  int status;
  const char* says;
};
void PrintTo(const BadMap& c, std::ostream* os) {
  *os << c.args;
}

class MapBadArgs : public MapExe, public ::testing::WithParamInterface<BadMap> {};

TEST_P(MapBadArgs, AreRefusedWithAClearMessage) {
  std::string args = GetParam().args;
  if (auto at = args.find("OUT"); at != std::string::npos) args.replace(at, 3, dir_ + "/m.png");
  if (auto at = args.find("COPY"); at != std::string::npos) {
    const std::string copy = dir_ + "/assets";
    std::filesystem::copy(kAssets, copy, std::filesystem::copy_options::recursive);
    std::ofstream(copy + "/scenes/Level02.json", std::ios::trunc)
        << R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "colour": 1}]}]})";
    std::ofstream(copy + "/scenes/Level03.json", std::ios::trunc)
        << R"({"objects": [{"name": "Nothing yet"}]})";
    args.replace(at, 4, copy);
  }
  EXPECT_EQ(Run(args), GetParam().status) << err();
  EXPECT_NE(err().find(GetParam().says), std::string::npos) << err();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/m.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapBadArgs,
    ::testing::Values(
        BadMap{"map", 2, "map needs the level to draw"},
        BadMap{"map OUT", 2, "map needs the level to draw"},
        BadMap{"map --level 1", 2, "map needs the picture to write"},
        BadMap{"map --level none OUT", 2, "--level needs a level number"},
        BadMap{"map --level 1 OUT other.png", 2, "map draws one picture"},
        BadMap{"map --level 1 nowhere/m.png", 2, "there is no folder \"nowhere\""},
        BadMap{"map --level 1 tests", 2, "\"tests\" is a folder"},
        BadMap{"map --level 1 OUT --frames 9", 2, "--frames does not go with map"},
        BadMap{"map --level 1 OUT --assets tests", 2, "\"tests\" is not the game's assets"},
        BadMap{"check --headless", 2, "--headless does not go with check"},
        BadMap{"check extra", 2, "unknown option \"extra\""},
        // A level that cannot be loaded: the map says which file is at fault.
        BadMap{"map --level 2 OUT --assets COPY", 1,
               "scenes/Level02.json: /objects/0/components/0/colour: \"Light\" has no field"},
        // A level without a runner has nothing to map.
        BadMap{"map --level 3 OUT --assets COPY", 1, "runner map: level 3 has no runner to map"}),
    test::PrintedName());

}  // namespace
