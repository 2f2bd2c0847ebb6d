/*
 * Keeps the list of started coroutines and resumes each one when its wait is over. The wait
 * functions build a Wait stamped with the current frame, co_await stores it in the promise, and
 * Tick asks Ready whether that wait has ended before it calls Resume. Stopping only marks an
 * entry; Compact later destroys the marked frames. Routines may start or stop others while they
 * run, so ticking_ holds Compact back until no Tick or Resume is using an index into entries_.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace eng {

namespace {

// Small tolerance so that 30 frames of 1/60 s count as the half second they are.
constexpr double kTimeSlack = 1e-6;

Wait Make(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  w.afterFrame = Engine::Current().time.frameCount;
  return w;
}

}  // namespace

detail::WaitAwaiter NextFrame() {
  return {Make(Wait::Kind::Frame)};
}

// Called in frame 10, even Seconds(0) keeps afterFrame at 10, so the routine resumes in frame 11
// at the earliest.
detail::WaitAwaiter Seconds(double seconds) {
  Wait w = Make(Wait::Kind::Seconds);
  w.untilTime = Engine::Current().time.time + seconds;
  return {std::move(w)};
}

detail::WaitAwaiter RealSeconds(double seconds) {
  Wait w = Make(Wait::Kind::RealSeconds);
  w.untilTime = Engine::Current().time.unscaledTime + seconds;
  return {std::move(w)};
}

// Called in frame 10, afterFrame becomes 9, so the EndOfFrame tick of frame 10 already passes the
// frame test in Ready.
detail::WaitAwaiter EndOfFrame() {
  Wait w = Make(Wait::Kind::EndOfFrame);
  w.afterFrame -= 1;  // this very frame's end counts
  return {std::move(w)};
}

detail::WaitAwaiter Until(std::function<bool()> pred) {
  Wait w = Make(Wait::Kind::Until);
  w.pred = std::move(pred);
  return {std::move(w)};
}

detail::WaitAwaiter operator co_await(RoutineHandle h) {
  Wait w = Make(Wait::Kind::Routine);
  w.routine = h;
  w.afterFrame -= 1;  // an already ended routine lets the waiter go on at the next resume point
  return {std::move(w)};
}

Routines::~Routines() {
  Clear();
}

void Routines::Clear() {
  for (auto& e : entries_)
    if (e.h && !e.running) e.h.destroy();
  entries_.clear();
}

RoutineHandle Routines::Start(Component* owner, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return {};
  // Counting up before use makes the first id 1, since 0 means no routine.
  RoutineHandle id{++nextId_};
  entries_.push_back(Entry{id, owner, Ref<Component>(owner), h});
  Resume(entries_.size() - 1);
  return id;
}

void Routines::Stop(RoutineHandle id) {
  if (!id) return;
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
  if (ticking_ == 0) Compact();
}

void Routines::StopAll(const Component* owner) {
  bool any = false;
  for (auto& e : entries_)
    if (e.owner == owner && !e.stopped) e.stopped = any = true;
  if (any && ticking_ == 0) Compact();
}

// An id that is no longer in the list counts as ended, which lets a waiter go on after Compact has
// removed the routine it waits for.
bool Routines::IsRunning(RoutineHandle id) const {
  for (auto& e : entries_)
    if (e.id == id) return !e.stopped && e.h && !e.h.done();
  return false;
}

std::size_t Routines::Count() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped && !e.h.done(); }));
}

bool Routines::Ready(const Entry& e, Phase phase) const {
  const Time& t = Engine::Current().time;
  const Wait& w = e.h.promise().wait;
  if (t.frameCount <= w.afterFrame) return false;
  switch (w.kind) {
    case Wait::Kind::None:
    case Wait::Kind::Frame:
      return phase == Phase::Update;
    case Wait::Kind::Seconds:
      return phase == Phase::Update && t.time + kTimeSlack >= w.untilTime;
    case Wait::Kind::RealSeconds:
      return phase == Phase::Update && t.unscaledTime + kTimeSlack >= w.untilTime;
    case Wait::Kind::EndOfFrame:
      return phase == Phase::EndOfFrame;
    case Wait::Kind::Until:
      return phase == Phase::Update && w.pred();
    case Wait::Kind::Routine:
      return phase == Phase::Update && !IsRunning(w.routine);
  }
  return false;
}

void Routines::Resume(std::size_t index) {
  ++ticking_;
  entries_[index].running = true;
  Routine::Handle h = entries_[index].h;
  h.resume();
  // The list may have grown while the routine ran; find it again by index.
  entries_[index].running = false;
  // A finished routine is suspended at its final point, so its frame stays allocated until Compact
  // destroys it.
  if (h.done()) entries_[index].stopped = true;
  --ticking_;
  if (ticking_ == 0) Compact();
}

void Routines::Tick(Phase phase) {
  ++ticking_;
  // Entries added during this loop lie past n: Start has already run them to their first wait, so
  // they are first checked in the next tick.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    if (!e.ownerRef) {  // the owner was destroyed without stopping us
      e.stopped = true;
      continue;
    }
    if (!Ready(e, phase)) continue;
    Resume(i);
  }
  --ticking_;
  Compact();
}

void Routines::Compact() {
  if (ticking_ > 0) return;
  auto dead = [](const Entry& e) { return e.stopped && !e.running; };
  for (auto& e : entries_)
    if (dead(e)) e.h.destroy();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

}  // namespace eng
