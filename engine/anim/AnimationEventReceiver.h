#pragma once
// The receiving end of animation events. A clip marks moments with function
// names (AnimatorController.h); when playback passes a mark, the Animator calls
// OnAnimationEvent(name) on every receiver on its own object.
//
// A relay derives from this and names its operations when it is constructed:
//
//   class Relay : public eng::AnimationEventReceiver {
//    public:
//     Relay() { On("Attack", [this] { Attack(); }); }
//     void Attack();
//   };
//
// or overrides OnAnimationEvent for its own lookup.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace eng {

class AnimationEventReceiver : public Component {
 public:
  /// Runs the operation called `name`; false when this receiver has none.
  virtual bool OnAnimationEvent(const std::string& name) {
    for (auto& [n, fn] : handlers_)
      if (n == name) {
        fn();
        return true;
      }
    return false;
  }

 protected:
  /// Names an operation animation events may call.
  void On(std::string name, std::function<void()> fn) {
    handlers_.emplace_back(std::move(name), std::move(fn));
  }

 private:
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
};

}  // namespace eng
