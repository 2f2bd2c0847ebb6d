#pragma once
// The inside of a tween: its timing (delay, loops, easing), its callbacks and
// what it animates. Handles (Tween.h) reach cores through the TweenManager;
// each kind of tween is a subclass that takes its start value and draws a
// value for a point of its loop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Object.h"
#include "engine/SmallBlocks.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng::detail {

/// A point within one loop of a tween, as its kind needs it to draw.
struct TweenSample {
  int loop = 0;     ///< loops done before this one; counted only for incremental loops
  float time = 0;   ///< linear fraction of the loop, 0..1 (running back on a yoyo's way back)
  float eased = 0;  ///< `time` through the easing curve
  /// The share of the way from start to goal: incremental loops add up.
  float progress() const { return static_cast<float>(loop) + eased; }
};

class TweenCore {
 public:
  TweenCore(Object* target, float duration);
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;
  // Tweens are made and dropped all through a run: their memory is kept.
  static void* operator new(std::size_t size) { return TakeBlock(size); }
  static void operator delete(void* p, std::size_t size) noexcept { GiveBlock(p, size); }

  // Settings, written by the handle and the manager.
  std::uint64_t id = 0;
  std::int64_t bornFrame = 0;  ///< frame it was made in; it moves from the next one
  float delay = 0;
  float duration = 0;  ///< of one loop
  int loops = 1;       ///< -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = false;
  std::function<void()> onComplete;
  std::function<void()> onStepComplete;
  TweenCore* parent = nullptr;  ///< the sequence driving this tween, if any

  /// Neither completed nor killed, nor inside a sequence that is.
  bool IsActive() const { return !complete_ && !killed_ && (!parent || parent->IsActive()); }
  /// Gone for good: the manager may drop it (a tween in a sequence goes with the sequence).
  bool Dead() const { return parent ? parent->Dead() : complete_ || killed_; }
  bool started() const { return started_; }
  bool Forever() const { return loops < 0 && duration > 0; }
  /// Delay plus all loops (a forever-looping tween counts one loop).
  double Length() const;

  /// Adds `dt` seconds to a tween that runs on its own and shows it there.
  void Advance(double dt);
  /// Shows the tween `t` seconds after it was started (delay included),
  /// calling the callbacks of the loops that ended on the way forward.
  void Seek(double t);
  /// Back to the start of the first loop, calling nothing (a sequence loops).
  void Rewind();
  void Kill(bool complete);
  /// Whether this tween (or, for a sequence, a tween in it) animates `o`.
  virtual bool Targets(const Object* o) const;
  /// Whether this tween (or, for a sequence, a tween in it) drives the game
  /// clock's time scale.
  virtual bool DrivesTimeScale() const { return false; }

 protected:
  /// Takes the start value; called once, when the tween starts.
  virtual void Startup() {}
  /// Shows the value at `s`. Only called while the target lives.
  virtual void Render(const TweenSample& s) = 0;
  /// Shows the start again when a loop restarts.
  virtual void RewindValue() { RenderLoop(0, 0.0); }
  void RenderLoop(int loop, double time);

 private:
  bool TargetAlive() const { return !hasTarget_ || static_cast<bool>(target_); }
  void EnsureStarted();
  void Finish();
  static void Call(const std::function<void()>& fn);

  Ref<Object> target_;
  bool hasTarget_;
  double elapsed_ = 0;  // own clock, for a tween that runs on its own
  int loopsDone_ = 0;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
};

/// A tween of a plain value read and written through two functions.
template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(Object* target, float duration, std::function<T()> get,
             std::function<void(const T&)> set, const T& goal)
      : TweenCore(target, duration), get_(std::move(get)), set_(std::move(set)), goal_(goal) {}

 protected:
  void Startup() override { start_ = get_(); }
  void Render(const TweenSample& s) override { set_(start_ + (goal_ - start_) * s.progress()); }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T goal_;
  T start_{};
};

/// Hands a new tween to the running engine's manager.
Tween Start(std::unique_ptr<TweenCore> core);

/// Starts a ValueTween of `target` (may be null) towards `goal`.
template <class T, class Get, class Set>
Tween StartValue(Object* target, float duration, Get get, Set set, const T& goal) {
  return Start(
      std::make_unique<ValueTween<T>>(target, duration, std::move(get), std::move(set), goal));
}

}  // namespace eng::detail
