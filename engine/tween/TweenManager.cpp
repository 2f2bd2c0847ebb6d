#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/tween/TweenCore.h"

namespace eng {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Update(float dt, float unscaledDt) {
  const std::int64_t frame = Engine::Current().time.frameCount;
  // Tweens made by callbacks during this update are left for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::TweenCore* core = tweens_[i].get();
    if (core->parent || !core->IsActive() || core->bornFrame == frame) continue;
    core->Advance(core->ignoreTimeScale ? unscaledDt : dt);
  }

  // Drop the dead ones. A sequence's tweens die with it, wherever they stand
  // in the list, so decide before anything is freed.
  // Most frames nothing died: the list stays as it is.
  std::size_t first = 0;
  while (first < tweens_.size() && !tweens_[first]->Dead()) ++first;
  if (first == tweens_.size()) return;
  std::vector<char>& dead = dead_;  // kept: an update allocates nothing
  dead.resize(tweens_.size());
  for (std::size_t i = first; i < tweens_.size(); ++i) dead[i] = tweens_[i]->Dead();
  std::size_t kept = first;
  for (std::size_t i = first; i < tweens_.size(); ++i)
    if (!dead[i]) tweens_[kept++] = std::move(tweens_[i]);
  tweens_.resize(kept);
}

Tween TweenManager::Add(std::unique_ptr<detail::TweenCore> core) {
  core->id = ++nextId_;
  core->bornFrame = Engine::Current().time.frameCount;
  tweens_.push_back(std::move(core));
  // The dead marks grow with the list, not later in an update that drops one.
  if (dead_.capacity() < tweens_.capacity()) dead_.reserve(tweens_.capacity());
  return Tween(nextId_);
}

detail::TweenCore* TweenManager::Find(std::uint64_t id) const {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const auto& core, std::uint64_t key) { return core->id < key; });
  return it != tweens_.end() && (*it)->id == id ? it->get() : nullptr;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
  int killed = 0;
  const std::size_t n = tweens_.size();  // not the ones its callbacks make
  for (std::size_t i = 0; i < n; ++i) {
    detail::TweenCore* core = tweens_[i].get();
    if (core->parent || !core->IsActive() || !pred(*core)) continue;
    core->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  return KillWhere([target](const detail::TweenCore& c) { return c.Targets(target); }, complete);
}

int TweenManager::KillTimeScaleTweens(bool complete) {
  return KillWhere([](const detail::TweenCore& c) { return c.DrivesTimeScale(); }, complete);
}

int TweenManager::Count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& core) {
    return !core->parent && core->IsActive();
  }));
}

}  // namespace eng
