#pragma once
// The bot behind `runner --autoplay`: it plays the game with one virtual
// finger, through the same pointer events a touch screen gives, and nothing
// else. Before every frame it looks at the loaded level (the runner, the
// hazards and their sweep, the power-ups, portals and demons ahead, the
// fights and the end screens) and decides what the finger does:
//   - before the run: a tap on the start hint;
//   - on the track: a horizontal drag that takes the runner to the lane it
//     chose, out of every hazard's way (unless the rage lasts past it) and
//     through the pick-ups that build its element's rage;
//   - in the duel and the finale: a tap every 12 frames;
//   - in the boss fight: a horizontal swipe in every evade window, taps in its
//     confused phases;
//   - on the win screen: continue; on the lose screen: restart.
//
// Hazards move in endless loops; the bot remembers where each one's trigger
// volumes were over the last loop and expects them there again one loop later.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Engine;
}
class LoseUI;
class Obstacle;
class Player;
class Portal;
class Powerup;
class SwampDemon;
class WinUI;

class AutoPlayer {
 public:
  /// `untilLevel`: the stored level number whose win ends the run (0 = play on).
  AutoPlayer(eng::Engine& engine, int untilLevel);

  /// Looks at the game and pushes this frame's pointer events.
  void BeforeFrame();

  /// The level `untilLevel` has been won and the next one is loaded.
  bool done() const { return done_; }
  /// Why the bot gave up ("" while it plays on).
  const std::string& failure() const { return failure_; }

 private:
  struct Box {
    glm::vec3 min{0.0f}, max{0.0f};
  };
  struct Sample {
    double time;
    Box box;
  };
  // Where a moving thing was over its last loop.
  struct Track {
    double period = 0;  // seconds of one loop (0: not known, the union is used)
    std::vector<Sample> history;
    Box seen;  // every place it has been
    Box At(double time, double now) const;
    /// Adds where it is now.
    void Record(double now, const Box& box);
  };
  struct Item {
    float x = 0, z = 0;  // at the moment the runner reaches its row
    float halfWidth = 0;
    float value = 0;  // > 0 wanted, < 0 to keep away from
  };

  // What the bot sees this frame.
  struct View {
    Player* player = nullptr;
    WinUI* win = nullptr;
    LoseUI* lose = nullptr;
    std::vector<Obstacle*> hazards;
    std::vector<SwampDemon*> demons;
    std::vector<Powerup*> powerups;
    std::vector<Portal*> portals;
  };
  /// Gathers this frame's view of the game.
  void Look();
  void NewLevel(int level);
  void Observe(double now);
  bool EndScreens();
  bool Fights();
  void Steer(double now);
  float ChooseLane(double now, float x, float z, float speed);

  void Tap(glm::vec2 screen);
  void Swipe(float direction);
  void Press(glm::vec2 screen);
  void MoveTo(glm::vec2 screen);
  void Release();
  glm::vec2 Design(float x, float y) const;
  bool busy() const { return !planned_.empty(); }

  eng::Engine& engine_;
  View view_;
  int untilLevel_ = 0;
  std::int64_t frame_ = 0;
  bool done_ = false;
  std::string failure_;

  // The level being played.
  int playerId_ = 0;
  int level_ = 0;
  std::int64_t levelFrame_ = 0;  // frames since its scene came in
  bool runSeen_ = false;         // the run has started in this attempt
  bool rageSeen_ = false;
  double rageStart_ = 0;
  std::map<int, Track> hazards_;
  std::map<int, Track> demons_;
  std::int64_t nextTap_ = 0;
  std::int64_t shownSince_ = -1;
  float swipeSide_ = 1.0f;
  int wonLevel_ = 0;  // the last level whose win screen came
  // Budget per stored level number.
  int budgetLevel_ = 0;
  std::int64_t budgetFrames_ = 0;
  int losses_ = 0;

  // The finger.
  struct Planned {
    std::int64_t frame;
    int type;  // eng::PointerEvent::Type
    glm::vec2 position;
  };
  std::vector<Planned> planned_;
  bool down_ = false;
  glm::vec2 finger_{0.0f};
  float pendingDx_ = 0;  // the drag of the last frame, not yet moved by
};
