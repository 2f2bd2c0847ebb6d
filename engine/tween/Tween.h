#pragma once
// Tweens: a value that travels from where it stands to a goal over a time,
// eased, advanced by the frame loop after the routines.
//
//   eng::Tween move = eng::Tween::Move(&transform(), goal, 1.0f)
//                         .SetEase(eng::Ease::Linear)
//                         .OnComplete([this] { Arrived(); });
//   ...
//   move.Kill();  // harmless once the tween has ended
//
// Time. A tween runs on scaled game time unless SetIgnoreTimeScale is asked
// for. Its clock starts when it is made: it does not move in the frame it was
// made in (that frame's time had already passed), and moves from the next one.
// It takes its starting value when it starts, after its delay; a tween in a
// sequence starts when the sequence reaches it.
//
// Handles. A Tween is a small value naming a tween by id. Once the tween has
// completed, been killed or lost its target, every call on the handle does
// nothing and IsActive() is false; a default handle names no tween.
//
// Targets. Each kind holds its target (a transform, an image, ...) by a weak
// reference: a destroyed target ends its tweens at the next update, without
// their completion callbacks. Callbacks run on the frame loop and may make and
// kill tweens freely.

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/Routine.h"
#include "engine/tween/Ease.h"

namespace eng {

class Object;
class Transform;
class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

enum class LoopType {
  Restart,      ///< each loop starts again from the start value
  Yoyo,         ///< every second loop plays backwards (there and back)
  Incremental,  ///< each loop goes on from where the previous ended
};

/// How a turn to Euler angles travels.
enum class RotateMode {
  Shortest,   ///< each angle the short way round (a half turn goes the way it is written)
  Beyond360,  ///< each angle as far as written: (0, 0, 720) is two full turns
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::uint64_t id) : id_(id) {}

  std::uint64_t id() const { return id_; }
  bool operator==(const Tween&) const = default;

  /// True while the tween exists and has neither completed nor been killed.
  bool IsActive() const;
  /// Stops the tween. With `complete`, it first jumps to its end (as if its
  /// time had run out) and calls its callbacks; a forever-looping tween ends
  /// at the end of its current loop.
  void Kill(bool complete = false) const;

  // Settings, chained: Tween::Move(...).SetEase(...).SetLoops(...). The
  // timing settings (loops, delay, time scale) of a tween already in a
  // sequence are fixed and ignored.

  /// The easing curve (default OutQuad; Linear for sequences).
  Tween SetEase(Ease ease) const;
  /// Plays `loops` times (-1: forever; 0 counts as 1).
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  /// Waits `seconds` before starting.
  Tween SetDelay(float seconds) const;
  /// Runs on unscaled (real) time, so it moves while the game is paused.
  Tween SetIgnoreTimeScale(bool ignore = true) const;
  /// Called once when the tween reaches its end (not when killed without completing).
  Tween OnComplete(std::function<void()> fn) const;
  /// Called at the end of every loop, the last one included.
  Tween OnStepComplete(std::function<void()> fn) const;

  /// For a routine: `co_await tween.WaitForCompletion();` resumes in the first
  /// frame after the tween has ended, completed or killed.
  detail::WaitAwaiter WaitForCompletion() const;

  /// Kills every running tween of `target` (and every sequence holding one);
  /// returns how many were killed.
  static int KillTweensOf(const Object* target, bool complete = false);

  // Transforms. World position, rotation and look-at; the others local.

  static Tween Move(Transform* t, const glm::vec3& to, float duration);
  static Tween LocalMove(Transform* t, const glm::vec3& to, float duration);
  /// World height only; x and z stay free for other motion.
  static Tween MoveY(Transform* t, float y, float duration);
  /// Local x only.
  static Tween LocalMoveX(Transform* t, float x, float duration);
  /// World rotation to Euler angles `degrees`.
  static Tween Rotate(Transform* t, const glm::vec3& degrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(Transform* t, const glm::vec3& degrees, float duration,
                           RotateMode mode = RotateMode::Shortest);
  /// Turns by `degrees` (Euler, about the world axes) on top of whatever else
  /// turns the object: each update adds the change since the previous one, so
  /// several of these and other rotation changes add up. Turns beyond 360°.
  static Tween RotateBy(Transform* t, const glm::vec3& degrees, float duration);
  static Tween Scale(Transform* t, const glm::vec3& to, float duration);
  static Tween Scale(Transform* t, float to, float duration);
  /// Turns (shortest way) to face `point` as it is seen when the tween
  /// starts; no axis is held fixed.
  static Tween LookAt(Transform* t, const glm::vec3& point, float duration,
                      const glm::vec3& up = {0, 1, 0});
  /// Moves to world point `to` in `jumps` arcs of `height` above the straight
  /// line. The arcs follow the clock; the easing shapes the travel along the line.
  static Tween Jump(Transform* t, const glm::vec3& to, float height, int jumps, float duration);
  /// Shakes the local position: about `vibrato` random offsets per second of
  /// up to `strength` on each axis, each turned from the opposite of the
  /// previous by up to `randomness` degrees, shrinking toward the end with
  /// `fadeOut`. Ends exactly at the position it started from. Uses the
  /// engine's seeded random numbers.
  static Tween Shake(Transform* t, float duration, float strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

  // User interface. Alpha and fill stay within 0..1.

  /// The colour's alpha of an image or any other graphic.
  static Tween Fade(Graphic* g, float alpha, float duration);
  static Tween Fill(Image* image, float amount, float duration);
  static Tween Fade(CanvasGroup* group, float alpha, float duration);
  static Tween AnchorPos(RectTransform* rect, const glm::vec2& to, float duration);

  // Anything else.

  /// Any float through a getter and a setter. With a `target`, the tween ends
  /// when it is destroyed and KillTweensOf(target) reaches it.
  static Tween To(std::function<float()> get, std::function<void(float)> set, float to,
                  float duration, Object* target = nullptr);
  /// The game clock's time scale (never below 0).
  static Tween TimeScale(float to, float duration);
  /// Kills every running TimeScale tween (and every sequence holding one);
  /// returns how many were killed. The time scale stays where they left it.
  static int KillTimeScaleTweens(bool complete = false);

 protected:
  std::uint64_t id_ = 0;
};

}  // namespace eng
