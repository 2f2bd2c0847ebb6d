/*
 * Implements the tween handle, which holds an id instead of a pointer and looks the core up in the
 * current engine's tween manager on each use. A handle that is empty or whose tween has ended
 * therefore does nothing when used, and its setters still return a handle so that chains go on.
 * Settings pass through one of two filters: Live for those that may change at any time, Timed for
 * those that a sequence relies on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {

detail::TweenCore* Find(std::uint64_t id) {
  if (id == 0 || !Engine::HasCurrent()) return nullptr;
  return Engine::Current().tweens().Find(id);
}

/// The tween of `id` if it may still be changed.
detail::TweenCore* Live(std::uint64_t id) {
  detail::TweenCore* core = Find(id);
  // The manager may still find a core that has ended, so being found is not enough.
  return core && core->IsActive() ? core : nullptr;
}

/// The same, for timing settings: fixed once the tween is in a sequence.
detail::TweenCore* Timed(std::uint64_t id) {
  detail::TweenCore* core = Live(id);
  // A sequence measures a tween's length when it takes it in; a later change of delay or loops
  // would no longer fit the timeline.
  return core && !core->parent ? core : nullptr;
}

// The game clock's time scale, which belongs to no object.
class TimeScaleTween final : public detail::TweenCore {
 public:
  TimeScaleTween(float goal, float duration) : TweenCore(nullptr, duration), goal_(goal) {}
  // Having no target, this tween can't be picked out by object; this answer marks it instead.
  bool DrivesTimeScale() const override { return true; }

 protected:
  // Read when the tween begins, not when it is created, so it starts from the scale in force then.
  void Startup() override { start_ = GameTime().timeScale; }
  void Render(const detail::TweenSample& s) override {
    // An overshooting ease can pass the goal: from 1 to 0, progress 1.1 gives -0.1, which is held
    // at 0.
    GameTime().timeScale = std::max(0.0f, start_ + (goal_ - start_) * s.progress());
  }

 private:
  float goal_;
  float start_ = 1;
};

}  // namespace

// Needs a current engine: unlike the lookups above, it doesn't check for one.
Tween detail::Start(std::unique_ptr<TweenCore> core) {
  return Engine::Current().tweens().Add(std::move(core));
}

bool Tween::IsActive() const {
  return Live(id_) != nullptr;
}

void Tween::Kill(bool complete) const {
  if (auto* core = Live(id_)) core->Kill(complete);
}

Tween Tween::SetEase(Ease ease) const {
  if (auto* core = Live(id_)) core->ease = ease;
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (auto* core = Timed(id_)) {
    // 0 becomes 1, and any negative count becomes -1, which means forever.
    core->loops = loops == 0 ? 1 : std::max(loops, -1);
    core->loopType = type;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (auto* core = Timed(id_)) core->delay = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
  if (auto* core = Timed(id_)) core->ignoreTimeScale = ignore;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
  if (auto* core = Live(id_)) core->onComplete = std::move(fn);
  return *this;
}

Tween Tween::OnStepComplete(std::function<void()> fn) const {
  if (auto* core = Live(id_)) core->onStepComplete = std::move(fn);
  return *this;
}

detail::WaitAwaiter Tween::WaitForCompletion() const {
  // The lambda keeps its own copy of the handle, as this one may be a temporary. Killing the tween
  // ends the wait too, while one that loops forever holds it until killed.
  return Until([self = *this] { return !self.IsActive(); });
}

int Tween::KillTweensOf(const Object* target, bool complete) {
  // Tweens without a target store null, so a null argument is turned away rather than looked up.
  if (!target || !Engine::HasCurrent()) return 0;
  return Engine::Current().tweens().KillTweensOf(target, complete);
}

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to,
                float duration, Object* target) {
  // Both functions run on later frames, so whatever they capture by reference must outlive the
  // tween.
  return detail::StartValue(target, duration, std::move(get), std::move(set), to);
}

Tween Tween::TimeScale(float to, float duration) {
  return detail::Start(std::make_unique<TimeScaleTween>(to, duration));
}

int Tween::KillTimeScaleTweens(bool complete) {
  if (!Engine::HasCurrent()) return 0;
  return Engine::Current().tweens().KillTimeScaleTweens(complete);
}

}  // namespace eng
