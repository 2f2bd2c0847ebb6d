/*
 * Turns a point in time into loops, callbacks and one rendered value. Advance feeds the tween's
 * own clock to Seek; a sequence can call Seek itself, with times that also run backwards. Seek
 * takes the start value once, works out how many loops have ended, finishes each newly ended one
 * in turn, then renders the point inside the current loop.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::detail {

TweenCore::TweenCore(Object* target, float d)
    : duration(std::max(0.0f, d)), target_(target), hasTarget_(target != nullptr) {}

double TweenCore::Length() const {
  return delay + static_cast<double>(duration) * (Forever() ? 1 : std::max(loops, 1));
}

bool TweenCore::Targets(const Object* o) const {
  return hasTarget_ && target_ == o;
}

void TweenCore::Advance(double dt) {
  elapsed_ += dt;
  Seek(elapsed_);
}

void TweenCore::Seek(double t) {
  if (killed_) return;
  if (!TargetAlive()) {
    killed_ = true;
    return;
  }
  if (t < delay) {
    // The start value taken earlier is kept, so coming forward again replays the same path.
    if (started_) {  // played back to before its start (a sequence going backwards)
      loopsDone_ = 0;
      complete_ = false;
      RenderLoop(0, 0.0);
    }
    return;
  }
  EnsureStarted();

  const double local = t - delay;
  const int total = Forever() ? std::numeric_limits<int>::max() : std::max(loops, 1);
  int reached = total;  // loops ended at `local`
  if (duration > 0) {
    // `local` is not below zero here, so cutting the quotient short floors it.
    const double quotient = local / duration;
    // With duration 2 and 3 loops, local 5 gives quotient 2.5 and reached 2. Comparing before the
    // cast keeps a huge quotient from overflowing the int.
    reached = quotient < total ? static_cast<int>(quotient) : total;
  }
  if (reached < loopsDone_) {  // played backwards
    loopsDone_ = reached;
    complete_ = false;
  }
  if (complete_) return;

  while (loopsDone_ < reached) {
    RenderLoop(loopsDone_, 1.0);
    ++loopsDone_;
    Call(onStepComplete);
    if (!IsActive()) return;  // the callback killed or completed it
    if (loopsDone_ < total && loopType == LoopType::Restart) RewindValue();
  }
  if (loopsDone_ >= total) {
    complete_ = true;
    Call(onComplete);
    return;
  }
  // In the same example this renders 2.5 - 2 = 0.5. A zero duration has already reached `total`
  // and returned, so nothing divides by it.
  RenderLoop(loopsDone_, local / duration - loopsDone_);
}

void TweenCore::Rewind() {
  if (!started_ || killed_) return;
  if (!TargetAlive()) {
    killed_ = true;
    return;
  }
  loopsDone_ = 0;
  complete_ = false;
  RewindValue();
}

void TweenCore::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete && TargetAlive()) Finish();
  killed_ = true;
}

void TweenCore::RenderLoop(int loop, double time) {
  float f = std::clamp(static_cast<float>(time), 0.0f, 1.0f);
  // Loop 1 at time 0.25 draws 0.75, so an even number of loops ends on the start value.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.0f - f;
  Render({loopType == LoopType::Incremental ? loop : 0, f, Evaluate(ease, f)});
}

void TweenCore::EnsureStarted() {
  if (started_) return;
  started_ = true;
  Startup();
}

void TweenCore::Finish() {
  EnsureStarted();
  if (!Forever()) {
    Seek(Length());
    return;
  }
  RenderLoop(loopsDone_, 1.0);
  complete_ = true;
  Call(onComplete);
}

void TweenCore::Call(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;  // the callback may replace or drop the stored one
  copy();
}

}  // namespace eng::detail
