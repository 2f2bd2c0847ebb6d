#pragma once
// Running tweens, advanced by the frame loop after the routines.
//
// Every tween lives here from when it is made until it is over, those inside
// sequences too (the sequence drives them; they go when it goes). Ids grow, so
// the list stays sorted by id. Dead tweens are dropped at the end of an update,
// never while a tween runs, so callbacks may kill anything at any time.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

namespace detail {
class TweenCore;
}

class TweenManager {
 public:
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  /// Advances scaled tweens by `dt` and unscaled ones by `unscaledDt`.
  void Update(float dt, float unscaledDt);

  /// Takes a new tween; it moves from the next frame on.
  Tween Add(std::unique_ptr<detail::TweenCore> core);
  /// The tween of `id`, while it exists (killed or completed ones until the next update).
  detail::TweenCore* Find(std::uint64_t id) const;
  /// See Tween::KillTweensOf.
  int KillTweensOf(const Object* target, bool complete);
  /// See Tween::KillTimeScaleTweens.
  int KillTimeScaleTweens(bool complete);
  /// Active tweens that run on their own (sequences count once).
  int Count() const;

 private:
  template <class Pred>
  int KillWhere(Pred pred, bool complete);

  std::vector<std::unique_ptr<detail::TweenCore>> tweens_;
  std::vector<char> dead_;
  std::uint64_t nextId_ = 0;
};

}  // namespace eng
