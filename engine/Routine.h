#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   eng::Routine Blink(Light* l) {
//     for (;;) { l->on = !l->on; co_await eng::Seconds(0.5f); }
//   }
//   StartCoroutine(Blink(light));
//
// A started routine runs at once up to its first wait. Waits:
//   co_await NextFrame();        resumes in the next frame
//   co_await Seconds(s);         s seconds of scaled game time (never less than one frame)
//   co_await RealSeconds(s);     s seconds of unscaled time (never less than one frame)
//   co_await EndOfFrame();       after this frame's rendering
//   co_await Until(pred);        the first later frame in which pred() is true
//   co_await handle;             until another routine has ended or was stopped
// Routines resume after the components' Update, in the order they were started.
// A routine stops between steps when its owner is destroyed or deactivated, or
// when the owner stops it; it never runs the rest of its steps then.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Coro.h"
#include "engine/Object.h"
#include "engine/SmallBlocks.h"

namespace eng {

class Component;

/// Identifies a started routine; a default handle identifies none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct Wait {
  enum class Kind { None, Frame, Seconds, RealSeconds, EndOfFrame, Until, Routine };
  Kind kind = Kind::None;
  std::int64_t afterFrame = 0;  // resume only in a later frame than this
  double untilTime = 0;         // for Seconds / RealSeconds
  std::function<bool()> pred;   // for Until
  RoutineHandle routine;        // for Routine
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // A routine's frame is made and dropped with the routine: its memory is kept.
    static void* operator new(std::size_t size) { return TakeBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { GiveBlock(p, size); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

/// A recipe that makes a fresh routine each time it is called (routines run once;
/// a recipe can be started again).
using RoutineFactory = std::function<Routine()>;

namespace detail {
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter Seconds(double seconds);
detail::WaitAwaiter RealSeconds(double seconds);
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter Until(std::function<bool()> pred);

/// The engine's list of running routines.
class Routines {
 public:
  Routines() = default;
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;
  ~Routines();

  /// Starts `r` on `owner` and runs it up to its first wait.
  RoutineHandle Start(Component* owner, Routine r);
  /// Stops a routine between steps (a routine stopping itself runs to its next wait).
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle h) const;
  std::size_t Count() const;

  enum class Phase { Update, EndOfFrame };
  /// Resumes every routine whose wait is over; called by the frame loop.
  void Tick(Phase phase);
  void Clear();

 private:
  struct Entry {
    RoutineHandle id;
    const Component* owner;
    Ref<Component> ownerRef;
    Routine::Handle h;
    bool stopped = false;
    bool running = false;
  };
  bool Ready(const Entry& e, Phase phase) const;
  void Resume(std::size_t index);
  void Compact();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 0;
  int ticking_ = 0;
};

/// Lets a routine wait for another routine: `co_await handle;`.
detail::WaitAwaiter operator co_await(RoutineHandle h);

}  // namespace eng
