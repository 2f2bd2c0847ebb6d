#pragma once
// A sequence: tweens laid out on one timeline and played as one tween.
//
//   eng::Sequence s = eng::Sequence::Create()
//                         .Append(eng::Tween::Move(cam, point, 1.0f))    // 0 s to 1 s
//                         .Join(eng::Tween::Rotate(cam, angles, 1.0f))   // beside it
//                         .AppendInterval(0.5f)                          // a pause
//                         .Append(eng::Tween::Scale(cam, 2.0f, 0.5f));   // 1.5 s to 2 s
//   s.OnComplete([] { ... });
//
// A tween put into a sequence no longer runs on its own: the sequence drives
// it, and its own delay and loops count within the sequence (looping forever
// counts once there). Each tween takes its start value when the sequence first
// reaches it and keeps it for the sequence's later loops; its callbacks run
// whenever it ends. Killing the sequence ends the tweens in it. The sequence
// itself has every setting of a tween (its easing, default Linear, warps its
// whole timeline); incremental loops replay it like restart loops.

#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
 public:
  Sequence() = default;

  /// A new, empty sequence; it runs like any tween from the next frame on.
  static Sequence Create();

  /// Puts `t` after everything already in the sequence. A tween that has
  /// ended, is in a sequence already, or holds this one is left alone.
  Sequence Append(Tween t) const;
  /// Puts `t` beside the tween appended last, starting with it.
  Sequence Join(Tween t) const;
  /// Leaves `seconds` empty at the end.
  Sequence AppendInterval(float seconds) const;

 private:
  explicit Sequence(std::uint64_t id) : Tween(id) {}
};

}  // namespace eng
