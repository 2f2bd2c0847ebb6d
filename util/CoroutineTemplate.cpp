/*
 * Builds timed routines as factories and hands each one, with its owner, to a handle object. The
 * coroutines at the top do the waiting and calling back, and Interpolate drives every
 * value-changing operation. LerpRecipe reduces a typed range and callback to a callback that takes
 * only the curve's factor; ScaleRecipe and ChangeAlpha supply callbacks that write to a scene
 * object. Start values and settings are captured when the public method is called, which matters
 * for chain items that start later.
 */
#include "util/CoroutineTemplate.h"

#include <utility>

#include "engine/Engine.h"

namespace {

using Settings = CoroutineTemplate::Settings;
using Action = CoroutineTemplate::Action;

// The action is taken by value so that the coroutine frame owns a copy; a reference could dangle
// while the routine is suspended.
eng::Routine NextFrameThenDo(Action action) {
  co_await eng::NextFrame();
  if (action) action();
}

eng::Routine WaitThenDo(float time, Action action) {
  co_await eng::Seconds(time);
  if (action) action();
}

eng::Routine CountedRepeat(int repetitions, float interval, std::function<void(int)> action,
                           Action onEnd) {
  for (int i = 0;; ++i) {
    // Testing the count before the wait lets onEnd follow the last action without another
    // interval. With 3 repetitions and an interval of 0.5, actions 0, 1 and 2 run at about 0.5,
    // 1.0 and 1.5 seconds, and onEnd right after action 2.
    if (i >= repetitions) {
      if (onEnd) onEnd();
      co_return;
    }
    co_await eng::Seconds(interval);
    if (action) action(i);
  }
}

eng::Routine EndlessRepeat(float interval, std::function<void(int)> action) {
  for (int i = 0;; ++i) {
    // Acting before the wait, the reverse of CountedRepeat, delivers index 0 without a delay.
    if (action) action(i);
    co_await eng::Seconds(interval);
  }
}

// The core of every interpolation: `deliver` gets the curve's factor for the
// normalised time of each step; it is empty when the caller wants no values.
eng::Routine Interpolate(float time, std::function<void(float)> deliver, Action onEnd,
                         Settings settings) {
  // The reference stays valid across waits because settings is a by-value parameter, kept in the
  // coroutine frame.
  const ValueCurve& f = settings.curve;
  auto put = [&](float t) {
    if (deliver) deliver(f.Evaluate(t));
  };
  if (settings.delay > 0) {
    // The flag matters only with a positive delay. If time is positive, the first pass delivers
    // the start value again after the wait.
    if (settings.invokeOnceBeforeDelay) put(0.0f);
    co_await eng::Seconds(settings.delay);
  }
  do {
    float e = 0;
    // With time 1 and frames of 0.4 this delivers 0, 0.4 and 0.8, then leaves at 1.2. A time of 0
    // or less skips the loop, so the division never sees zero.
    while (e < time) {
      put(e / time);
      co_await eng::NextFrame();
      e += eng::GameTime().deltaTime;
    }
    if (!settings.pingPong) {
      put(1.0f);
    } else {
      // Restarting from time instead of the overshot e makes the first backward step exactly 1,
      // which the forward loop left out. Frames of 0.4 then give 1, 0.6 and 0.2, and the exact 0
      // follows the loop.
      e = time;
      while (e > 0) {
        put(e / time);
        co_await eng::NextFrame();
        e -= eng::GameTime().deltaTime;
      }
      put(0.0f);
    }
    if (onEnd) onEnd();
    // This wait also follows the last pass, so the routine is still running for a while after its
    // final onEnd.
    co_await eng::Seconds(settings.interval);
  } while (settings.repeat);
}

template <class T>
eng::RoutineFactory LerpRecipe(float time, T from, T to, std::function<void(T)> action,
                               Action onEnd, const std::optional<Settings>& settings) {
  std::function<void(float)> deliver;
  // Without an action deliver stays empty, and Interpolate keeps only the timing and onEnd.
  // Otherwise a factor of 0.25 between 2 and 6 gives 2 + 4 * 0.25 = 3.
  if (action)
    deliver = [from, to, action = std::move(action)](float x) { action(from + (to - from) * x); };
  return [time, deliver = std::move(deliver), onEnd = std::move(onEnd),
          settings = settings.value_or(Settings())] {
    return Interpolate(time, deliver, onEnd, settings);
  };
}

eng::RoutineFactory ScaleRecipe(eng::Transform* transform, glm::vec3 target, float time,
                                CoroutineTemplate::Axis axis, Action onEnd,
                                const std::optional<Settings>& settings) {
  using Axis = CoroutineTemplate::Axis;
  const bool x = axis == Axis::X || axis == Axis::XY || axis == Axis::XZ || axis == Axis::ALL;
  const bool y = axis == Axis::Y || axis == Axis::XY || axis == Axis::YZ || axis == Axis::ALL;
  const bool z = axis == Axis::Z || axis == Axis::XZ || axis == Axis::YZ || axis == Axis::ALL;
  std::function<void(glm::vec3)> apply = [t = eng::Ref<eng::Transform>(transform), x, y,
                                          z](glm::vec3 v) {
    if (!t) return;
    // Reading the scale afresh at each step keeps the unselected components as they are now. For
    // XY, a current (1, 1, 5) and a v of (2, 3, 9) give (2, 3, 5).
    glm::vec3 s = t->localScale();
    if (x) s.x = v.x;
    if (y) s.y = v.y;
    if (z) s.z = v.z;
    t->SetLocalScale(s);
  };
  // The start scale is read while the recipe is built, so transform must not be null here.
  return LerpRecipe<glm::vec3>(time, transform->localScale(), target, std::move(apply),
                               std::move(onEnd), settings);
}

}  // namespace

ValueCurve CoroutineTemplate::LinearCurve() {
  return ValueCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

ValueCurve CoroutineTemplate::EaseInOutCurve() {
  // Zero slopes at both keys leave only the 3t² − 2t³ part of the Hermite cubic; at 0.25 that is
  // 0.1875 − 0.03125 = 0.15625.
  return ValueCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

CoroutineTemplate::Settings::Settings() : curve(LinearCurve()) {}

CoroutineTemplate::Settings::Settings(bool invokeOnceBeforeDelay, float delay, bool pingPong,
                                      bool repeat, float interval, std::optional<ValueCurve> curve)
    : invokeOnceBeforeDelay(invokeOnceBeforeDelay),
      delay(delay),
      pingPong(pingPong),
      repeat(repeat),
      interval(interval),
      curve(curve ? std::move(*curve) : LinearCurve()) {}

std::shared_ptr<CoroutineItem> CoroutineTemplate::DoAfterNextFrameCoroutine(eng::Component* owner,
                                                                            Action action) {
  return std::make_shared<CoroutineItem>(
      owner, [action = std::move(action)] { return NextFrameThenDo(action); }, true);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::WaitAndDoCoroutine(eng::Component* owner,
                                                                     float time, Action action) {
  return std::make_shared<CoroutineItem>(
      owner, [time, action = std::move(action)] { return WaitThenDo(time, action); }, true);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::RepeatCoroutine(eng::Component* owner,
                                                                  int repetitions, float interval,
                                                                  std::function<void(int)> action,
                                                                  Action onEnd) {
  return std::make_shared<CoroutineItem>(
      owner,
      [repetitions, interval, action = std::move(action), onEnd = std::move(onEnd)] {
        return CountedRepeat(repetitions, interval, action, onEnd);
      },
      true);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::RepeatCoroutine(eng::Component* owner,
                                                                  float interval,
                                                                  std::function<void(int)> action) {
  return std::make_shared<CoroutineItem>(
      owner, [interval, action = std::move(action)] { return EndlessRepeat(interval, action); },
      true);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::LerpCoroutine(eng::Component* owner, float time,
                                                                float from, float to,
                                                                std::function<void(float)> action,
                                                                Action onEnd,
                                                                std::optional<Settings> settings) {
  return std::make_shared<CoroutineItem>(
      owner, LerpRecipe<float>(time, from, to, std::move(action), std::move(onEnd), settings),
      true);
}

std::shared_ptr<CoroutineChainItem> CoroutineTemplate::LerpCoroutine(
    eng::Component* owner, bool chainHead, float time, float from, float to,
    std::function<void(float)> action, Action onEnd, std::optional<Settings> settings) {
  return std::make_shared<CoroutineChainItem>(
      owner, LerpRecipe<float>(time, from, to, std::move(action), std::move(onEnd), settings),
      chainHead);
}

std::shared_ptr<CoroutineChainItem> CoroutineTemplate::LerpCoroutine(
    eng::Component* owner, bool chainHead, float time, glm::vec3 from, glm::vec3 to,
    std::function<void(glm::vec3)> action, Action onEnd, std::optional<Settings> settings) {
  return std::make_shared<CoroutineChainItem>(
      owner, LerpRecipe<glm::vec3>(time, from, to, std::move(action), std::move(onEnd), settings),
      chainHead);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::ScaleTo(eng::Component* owner,
                                                          eng::Transform* transform,
                                                          glm::vec3 target, float time, Axis axis,
                                                          Action onEnd,
                                                          std::optional<Settings> settings) {
  return std::make_shared<CoroutineItem>(
      owner, ScaleRecipe(transform, target, time, axis, std::move(onEnd), settings), true);
}

std::shared_ptr<CoroutineChainItem> CoroutineTemplate::ScaleTo(
    eng::Component* owner, bool chainHead, eng::Transform* transform, glm::vec3 target, float time,
    Axis axis, Action onEnd, std::optional<Settings> settings) {
  return std::make_shared<CoroutineChainItem>(
      owner, ScaleRecipe(transform, target, time, axis, std::move(onEnd), settings), chainHead);
}

std::shared_ptr<CoroutineItem> CoroutineTemplate::ChangeAlpha(eng::Component* owner, float time,
                                                              eng::Graphic* graphic, float to,
                                                              Action onEnd,
                                                              std::optional<Settings> settings) {
  // The colour is read at once, so graphic must not be null. Each step writes back the red, green
  // and blue read here, replacing changes made to them during the fade.
  const glm::vec4 from = graphic->color;
  std::function<void(glm::vec4)> apply = [g = eng::Ref<eng::Graphic>(graphic)](glm::vec4 c) {
    if (g) g->color = c;
  };
  return std::make_shared<CoroutineItem>(
      owner,
      LerpRecipe<glm::vec4>(time, from, glm::vec4(from.x, from.y, from.z, to), std::move(apply),
                            std::move(onEnd), settings),
      true);
}
