#pragma once
// A top-down picture of one level, drawn in software (no display needed):
// the track, the power-ups and portals in their element colours, the swamp
// demons with their patrols, the hazards with the area they sweep, the finish
// (gate, multiplier platform, walls, the enemy or the boss) and, when the bot
// played it, the runner's route with where it died or won.
//
// The level runs up the picture (the runner's forward) in columns read from
// left to right, each from its bottom. The run is drawn at full scale; past
// the fight position the multiplier platform is drawn at a quarter of its
// length, so a long platform does not take most of the picture. A legend and
// the level number sit on the right.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/PowerType.h"
#include "engine/render/Pixels.h"

/// What a map shows, in world units on the ground plane (x across, z along the track).
struct LevelMapData {
  struct Area {
    glm::vec2 min{0.0f}, max{0.0f};  ///< x, z
  };
  struct Pickup {
    Area area;
    PowerType power = PowerType::Fire;
  };
  struct Demon {
    glm::vec2 from{0.0f}, to{0.0f};  ///< the ends of its patrol
    PowerType power = PowerType::Fire;
  };
  struct Hazard {
    Area at;                  ///< where it is when the level comes in
    std::vector<Area> sweep;  ///< everywhere its trigger volumes went over a loop
  };
  struct Segment {
    Area area;
    float multiplier = 1.0f;
  };
  enum class Outcome { NotPlayed, Won, Died, Unfinished };

  int level = 0;
  bool bossLevel = false;
  glm::vec2 runnerStart{0.0f};
  std::vector<Area> ground;  ///< the track and every other solid thing to stand on
  std::vector<Pickup> powerUps, portals;
  std::vector<Demon> demons;
  std::vector<Hazard> hazards;
  bool hasGate = false;
  Area gate;  ///< the finish gate's trigger
  float fightZ = 0.0f;
  std::vector<Segment> segments;  ///< the multiplier platform
  std::vector<Area> walls;
  bool hasEnemy = false;
  glm::vec2 enemy{0.0f};

  // The bot's run (with --autoplay).
  Outcome outcome = Outcome::NotPlayed;
  std::vector<glm::vec2> route;   ///< the runner's position in every frame
  std::vector<glm::vec2> flight;  ///< the beaten enemy's flight
};

class LevelMap {
 public:
  static constexpr float kPixelsPerUnit = 10.0f;
  static constexpr float kHalfWidth = 8.0f;       ///< world units drawn either side of the middle
  static constexpr int kColumnHeight = 1000;      ///< pixels of z in one column
  static constexpr float kPlatformScale = 0.25f;  ///< the platform's length past the fight

  explicit LevelMap(LevelMapData data);

  /// The picture.
  const eng::RgbaImage& image() const { return image_; }
  /// Where a point of the ground plane (x, z) is drawn; the centre of the pixel.
  glm::ivec2 PixelOf(glm::vec2 ground) const;

  /// The colour an element is drawn in (its power-ups' colour).
  static glm::u8vec4 ElementColor(PowerType power);

 private:
  float Along(float z) const;  // z to pixels along the level from its start
  void Draw();
  void DrawLegend(int left);

  LevelMapData data_;
  float zStart_ = 0.0f, zEnd_ = 0.0f, zBreak_ = 0.0f;
  int columns_ = 1;
  eng::RgbaImage image_;
};
