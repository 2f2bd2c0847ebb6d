#pragma once
// The primary pointer: a mouse button or the first finger on a touch screen.
//
// Several fingers may touch the screen; the first finger down (while no other
// finger is down) is the primary pointer until it lifts, and the others only
// count in touchCount(). Fingers take precedence over the mouse: while any
// finger is down, mouse events are ignored.
//
// Positions are screen pixels with the origin at the bottom left (y grows
// upwards). Events from the window, a touch screen or an input script are
// queued and applied at the start of the next frame, so "went down this frame"
// means the same thing for all of them.
//
// An input script has one event a line, `FRAME down|move|up X Y`, in pixels of
// the 720x1280 portrait design resolution with the origin at the top left;
// `#` starts a comment.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Move;
  glm::vec2 position{0.0f};  ///< screen pixels, origin bottom left
  bool touch = false;        ///< from a touch screen (fingers win over the mouse)
  std::int64_t finger = 0;   ///< which finger, for touch events
};

struct ScriptedPointer {
  std::int64_t frame = 0;
  PointerEvent::Type type = PointerEvent::Type::Move;
  glm::vec2 design{0.0f};  ///< 720x1280 design pixels, origin top left
};

/// Reads an input script; throws std::runtime_error naming file and line.
std::vector<ScriptedPointer> ReadInputScript(const std::string& path);
std::vector<ScriptedPointer> ParseInputScript(const std::string& text, const std::string& name);

class Input {
 public:
  static constexpr float kDesignWidth = 720.0f;
  static constexpr float kDesignHeight = 1280.0f;

  void SetScreenSize(int width, int height);
  glm::ivec2 screenSize() const { return screen_; }

  void Push(const PointerEvent& e) { queue_.push_back(e); }
  /// Events of the script are pushed when their frame begins.
  void SetScript(std::vector<ScriptedPointer> script);
  /// Applies queued events; called by the frame loop at the start of a frame.
  void BeginFrame(std::int64_t frame);

  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  glm::vec2 mousePosition() const { return position_; }
  /// Fingers on the screen (the primary one and any others).
  int touchCount() const { return static_cast<int>(fingers_.size()); }
  /// Position of the first touch: the primary pointer (the mouse when no finger is down).
  glm::vec2 touchPosition() const { return position_; }
  /// Where each press that began this frame went down: a mouse press, and every
  /// finger that touched (the primary one and any other), once per finger.
  const std::vector<glm::vec2>& pressesThisFrame() const { return presses_; }

  /// Screen pixels for a point of the 720x1280 design (origin top left).
  glm::vec2 FromDesign(glm::vec2 design) const;

 private:
  void ApplyFinger(const PointerEvent& e);

  glm::ivec2 screen_{720, 1280};
  std::vector<PointerEvent> queue_;
  std::vector<ScriptedPointer> script_;
  std::size_t scriptAt_ = 0;
  bool down_ = false, held_ = false, up_ = false;
  bool touching_ = false;  // the primary pointer is a finger
  std::int64_t primaryFinger_ = 0;
  std::vector<std::int64_t> fingers_;  // fingers down, in the order they touched
  glm::vec2 position_{0.0f};
  std::vector<glm::vec2> presses_;  // presses begun this frame
};

}  // namespace eng
