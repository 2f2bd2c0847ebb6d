#include "engine/tween/Sequence.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/SmallBlocks.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {

using detail::TweenCore;

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() : TweenCore(nullptr, 0.0f) { ease = Ease::Linear; }

  /// Where Join puts a tween: the start of the one appended last.
  double lastStart = 0;

  void Insert(TweenCore* child, double at) {
    child->parent = this;
    if (child->loops < 0) child->loops = 1;
    children_.push_back({child, at});
    duration = std::max(duration, static_cast<float>(at + child->Length()));
  }

  bool Targets(const Object* o) const override {
    return std::any_of(children_.begin(), children_.end(),
                       [o](const Child& c) { return c.core->Targets(o); });
  }
  bool DrivesTimeScale() const override {
    return std::any_of(children_.begin(), children_.end(),
                       [](const Child& c) { return c.core->DrivesTimeScale(); });
  }

 protected:
  void Render(const detail::TweenSample& s) override {
    if (s.loop != loop_) {  // an incremental loop begins: replay from the start
      RewindValue();
      loop_ = s.loop;
    }
    const double now = static_cast<double>(s.eased) * duration;
    // Forward, later tweens draw last; backward (a yoyo's way back), earlier ones.
    if (now >= position_) {
      for (std::size_t i = 0; i < children_.size() && IsActive(); ++i)
        children_[i].core->Seek(now - children_[i].at);
    } else {
      for (std::size_t i = children_.size(); i-- > 0 && IsActive();)
        children_[i].core->Seek(now - children_[i].at);
    }
    position_ = now;
  }

  void RewindValue() override {
    for (std::size_t i = children_.size(); i-- > 0;) children_[i].core->Rewind();
    position_ = 0;
  }

 private:
  struct Child {
    TweenCore* core;  // owned by the manager, which keeps it as long as this sequence
    double at;        // start on the timeline
  };
  std::vector<Child, BlockAllocator<Child>> children_;
  double position_ = 0;
  int loop_ = 0;
};

TweenCore* Find(std::uint64_t id) {
  if (id == 0 || !Engine::HasCurrent()) return nullptr;
  TweenCore* core = Engine::Current().tweens().Find(id);
  return core && core->IsActive() ? core : nullptr;
}

SequenceCore* FindSequence(std::uint64_t id) {
  return dynamic_cast<SequenceCore*>(Find(id));
}

/// `t`'s tween, if it may go into `seq`.
TweenCore* Adoptable(const SequenceCore* seq, const Tween& t) {
  TweenCore* core = Find(t.id());
  if (!core || core->parent) return nullptr;
  for (const TweenCore* up = seq; up; up = up->parent)
    if (up == core) return nullptr;  // the sequence itself, or one holding it
  return core;
}

}  // namespace

Sequence Sequence::Create() {
  return Sequence(detail::Start(std::make_unique<SequenceCore>()).id());
}

Sequence Sequence::Append(Tween t) const {
  SequenceCore* seq = FindSequence(id_);
  if (TweenCore* child = seq ? Adoptable(seq, t) : nullptr) {
    seq->lastStart = seq->duration;
    seq->Insert(child, seq->lastStart);
  }
  return *this;
}

Sequence Sequence::Join(Tween t) const {
  SequenceCore* seq = FindSequence(id_);
  if (TweenCore* child = seq ? Adoptable(seq, t) : nullptr) seq->Insert(child, seq->lastStart);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (SequenceCore* seq = FindSequence(id_)) seq->duration += std::max(0.0f, seconds);
  return *this;
}

}  // namespace eng
