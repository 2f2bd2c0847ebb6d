#pragma once
// Ready-made timed routines: do something in the next frame or after a wait,
// repeat something at an interval, and interpolate a value along a curve (with
// an optional delay, ping-pong and repetition). Each operation runs its routine
// on the owner component it is given and returns the routine's handle; the
// routine ends with its owner. All waits use the scaled game clock.
//
// Plain forms return a CoroutineItem that has already started. Chain forms take
// `chainHead` after the owner and return a CoroutineChainItem that starts at
// once only when it is the head of its chain.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "util/CoroutineChainItem.h"
#include "util/CoroutineItem.h"
#include "util/ValueCurve.h"

class CoroutineTemplate {
 public:
  CoroutineTemplate() = delete;

  /// f(t) = t on [0, 1].
  static ValueCurve LinearCurve();
  /// f(t) = 3t² − 2t³ on [0, 1]: starts and ends gently.
  static ValueCurve EaseInOutCurve();

  /// Options of an interpolation.
  class Settings {
   public:
    Settings();
    /// A `curve` of none means the linear curve.
    Settings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat, float interval,
             std::optional<ValueCurve> curve);

    bool invokeOnceBeforeDelay = false;  ///< deliver the start value once before the delay
    float delay = 0;                     ///< seconds before the first pass
    bool pingPong = false;               ///< after running forward, run back to the start
    bool repeat = false;                 ///< start another pass after each pass ends
    float interval = 0;                  ///< seconds after each pass (at least one frame)
    ValueCurve curve;                    ///< normalised time 0..1 to interpolation factor (linear)
  };

  /// Which components of a scale ScaleTo changes.
  enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, ALL = 6 };

  using Action = std::function<void()>;

  /// Calls `action` in the next frame (never in the frame of the call).
  static std::shared_ptr<CoroutineItem> DoAfterNextFrameCoroutine(eng::Component* owner,
                                                                  Action action);
  /// Calls `action` after `time` seconds.
  static std::shared_ptr<CoroutineItem> WaitAndDoCoroutine(eng::Component* owner, float time,
                                                           Action action);

  /// Waits `interval`, calls `action(i)` for i = 0 .. repetitions − 1, each after
  /// its own wait; calls `onEnd` right after the last call (at once when
  /// `repetitions` ≤ 0).
  static std::shared_ptr<CoroutineItem> RepeatCoroutine(eng::Component* owner, int repetitions,
                                                        float interval,
                                                        std::function<void(int)> action,
                                                        Action onEnd = nullptr);
  /// Calls `action(0)` at once, then `action(1)`, `action(2)`, … every `interval`
  /// seconds until the routine is stopped.
  static std::shared_ptr<CoroutineItem> RepeatCoroutine(eng::Component* owner, float interval,
                                                        std::function<void(int)> action);

  /// Interpolates from `from` to `to` over `time` seconds per pass, calling
  /// `action` with each value (the first at once when there is no delay) and
  /// `onEnd` after each pass.
  static std::shared_ptr<CoroutineItem> LerpCoroutine(
      eng::Component* owner, float time, float from, float to, std::function<void(float)> action,
      Action onEnd = nullptr, std::optional<Settings> settings = std::nullopt);
  static std::shared_ptr<CoroutineChainItem> LerpCoroutine(
      eng::Component* owner, bool chainHead, float time, float from, float to,
      std::function<void(float)> action, Action onEnd = nullptr,
      std::optional<Settings> settings = std::nullopt);
  static std::shared_ptr<CoroutineChainItem> LerpCoroutine(
      eng::Component* owner, bool chainHead, float time, glm::vec3 from, glm::vec3 to,
      std::function<void(glm::vec3)> action, Action onEnd = nullptr,
      std::optional<Settings> settings = std::nullopt);

  /// Interpolates `transform`'s local scale from its value now towards `target`,
  /// changing only the components `axis` selects.
  static std::shared_ptr<CoroutineItem> ScaleTo(eng::Component* owner, eng::Transform* transform,
                                                glm::vec3 target, float time, Axis axis,
                                                Action onEnd = nullptr,
                                                std::optional<Settings> settings = std::nullopt);
  static std::shared_ptr<CoroutineChainItem> ScaleTo(
      eng::Component* owner, bool chainHead, eng::Transform* transform, glm::vec3 target,
      float time, Axis axis, Action onEnd = nullptr,
      std::optional<Settings> settings = std::nullopt);

  /// Fades `graphic`'s alpha from its value now to `to`; r, g and b stay.
  static std::shared_ptr<CoroutineItem> ChangeAlpha(
      eng::Component* owner, float time, eng::Graphic* graphic, float to, Action onEnd = nullptr,
      std::optional<Settings> settings = std::nullopt);
};
