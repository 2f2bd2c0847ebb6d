/*
 * Plays an animator controller: each layer is in one state, and the clips of those states pose
 * this object and its descendants. Bind turns curve paths into slots and sets up parameters and
 * layers whenever the controller changes; methods that look these up by name or layer call it
 * first, so stored indices fit the bound controller. Each LateUpdate, Advance takes at most one
 * transition per layer, moves the layer's time on, gathers the event marks passed, writes the pose
 * and then calls the receivers. Handlers therefore see the frame's new pose.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/AnimationEventReceiver.h"

namespace eng {

namespace {

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Float:
      return "float";
  }
  return "?";
}

glm::vec3 Read(const Transform& t, AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::LocalPosition:
      return t.localPosition();
    case AnimatedProperty::LocalRotation:
      // Rotations are handled as Euler degrees, the three-number form that curves sample to and
      // Write takes.
      return t.localEulerAngles();
    case AnimatedProperty::LocalScale:
      return t.localScale();
  }
  return glm::vec3(0.0f);
}

void Write(Transform& t, AnimatedProperty p, const glm::vec3& v) {
  switch (p) {
    case AnimatedProperty::LocalPosition:
      t.SetLocalPosition(v);
      break;
    case AnimatedProperty::LocalRotation:
      t.SetLocalEulerAngles(v);
      break;
    case AnimatedProperty::LocalScale:
      t.SetLocalScale(v);
      break;
  }
}

// Where a clip is sampled after `time` seconds of play.
float ClipTime(const AnimationClip& clip, bool loop, double time) {
  // Also keeps fmod from dividing by zero, which would give NaN.
  if (clip.length <= 0) return 0;
  // After 2.5 seconds a looping clip of 1 second is sampled at 0.5, one that does not loop at 1.
  // The remainder is taken in double so that long play keeps its precision.
  if (loop) return static_cast<float>(std::fmod(time, static_cast<double>(clip.length)));
  return static_cast<float>(std::min(time, static_cast<double>(clip.length)));
}

}  // namespace

void Animator::SetController(AnimatorControllerPtr c) {
  controller = std::move(c);
  Bind();
}

void Animator::Bind() const {
  // Comparing addresses makes repeated calls cheap and also picks up a controller that was put in
  // the field without SetController.
  if (bound_ == controller.get()) return;
  bound_ = controller.get();
  slots_.clear();
  curveSlots_.clear();
  if (!bound_) {
    params_.clear();
    layers_.clear();
    return;
  }
  // curveSlots_ runs parallel to the clips and, within each clip, to its curves; an entry is an
  // index into slots_, or -1 where the target was not found.
  curveSlots_.resize(bound_->clips.size());
  for (std::size_t ci = 0; ci < bound_->clips.size(); ++ci) {
    const AnimationClip& clip = bound_->clips[ci];
    for (const AnimationCurve& curve : clip.curves) {
      Transform* t = curve.path.empty() ? &transform() : transform().Find(curve.path);
      int slot = -1;
      if (!t) {
        LogWarning("Animator on \"" + name() + "\": the clip \"" + clip.name + "\" of " +
                   bound_->file + " animates \"" + curve.path +
                   "\", which this object does not have.");
      } else {
        // Curves that drive the same property of the same transform share a slot, across clips
        // too, so when several layers drive it the last value wins and one write is made.
        for (std::size_t s = 0; s < slots_.size() && slot < 0; ++s)
          if (slots_[s].target.get() == t && slots_[s].property == curve.property)
            slot = static_cast<int>(s);
        if (slot < 0) {
          // The rest value is what the transform holds at binding time; Pose falls back to it
          // whenever no current clip drives the property.
          glm::vec3 rest = Read(*t, curve.property);
          slots_.push_back(Slot{Ref<Transform>(t), curve.property, rest, rest});
          slot = static_cast<int>(slots_.size()) - 1;
        }
      }
      // Pushed even when it is -1, so that entry c still belongs to curve c.
      curveSlots_[ci].push_back(slot);
    }
  }
  Reset();
}

// Puts parameters back to their defaults and each layer at the start of its entry state. Slots and
// rest values stay, so it is cheaper than binding again.
void Animator::Reset() const {
  params_.clear();
  layers_.clear();
  if (!bound_) return;
  for (const AnimatorParameter& p : bound_->parameters) params_.push_back(p.defaultValue);
  for (const AnimatorLayer& l : bound_->layers) layers_.push_back(LayerState{l.entry, 0.0});
}

// Finds a parameter of the right name and type, or warns and returns -1, which the callers turn
// into no effect or a zero result. `op` is the calling method's name, for the warning.
int Animator::Param(const std::string& n, AnimatorParameterType type, const char* op) const {
  Bind();
  int i = bound_ ? bound_->FindParameter(n) : -1;
  // With no controller `i` is -1, so the test stops before bound_ is read.
  if (i < 0 || bound_->parameters[static_cast<std::size_t>(i)].type != type) {
    LogWarning(std::string("Animator on \"") + name() + "\": " + op + "(\"" + n +
               "\"): the controller " + (bound_ ? bound_->file : std::string("(none)")) +
               " has no " + TypeName(type) + " of that name.");
    return -1;
  }
  return i;
}

// Every parameter type is kept as a double; a trigger is 1 from here until a transition consumes
// it or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& n) {
  if (int i = Param(n, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    params_[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& n) {
  if (int i = Param(n, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    params_[static_cast<std::size_t>(i)] = 0;
}
bool Animator::IsTriggerSet(const std::string& n) const {
  int i = Param(n, AnimatorParameterType::Trigger, "IsTriggerSet");
  return i >= 0 && params_[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetBool(const std::string& n, bool value) {
  if (int i = Param(n, AnimatorParameterType::Bool, "SetBool"); i >= 0)
    params_[static_cast<std::size_t>(i)] = value;
}
bool Animator::GetBool(const std::string& n) const {
  int i = Param(n, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && params_[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetInteger(const std::string& n, int value) {
  if (int i = Param(n, AnimatorParameterType::Int, "SetInteger"); i >= 0)
    params_[static_cast<std::size_t>(i)] = value;
}
int Animator::GetInteger(const std::string& n) const {
  int i = Param(n, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? static_cast<int>(params_[static_cast<std::size_t>(i)]) : 0;
}
void Animator::SetFloat(const std::string& n, float value) {
  if (int i = Param(n, AnimatorParameterType::Float, "SetFloat"); i >= 0)
    params_[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(const std::string& n) const {
  int i = Param(n, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? static_cast<float>(params_[static_cast<std::size_t>(i)]) : 0.0f;
}

bool Animator::FindStatePath(const std::string& path, int& layer, int& state) const {
  Bind();
  if (!bound_) return false;
  // "Base.Run" means state "Run" of layer "Base". Once a layer of that name is found its answer is
  // final. If there is none, the whole text, dot included, is tried as a state name in each layer,
  // and the first match wins.
  if (std::size_t dot = path.find('.'); dot != std::string::npos) {
    std::string layerName = path.substr(0, dot);
    for (std::size_t l = 0; l < bound_->layers.size(); ++l)
      if (bound_->layers[l].name == layerName) {
        layer = static_cast<int>(l);
        state = bound_->layers[l].FindState(path.substr(dot + 1));
        return state >= 0;
      }
  }
  for (std::size_t l = 0; l < bound_->layers.size(); ++l)
    if (int s = bound_->layers[l].FindState(path); s >= 0) {
      layer = static_cast<int>(l);
      state = s;
      return true;
    }
  return false;
}

void Animator::Play(const std::string& statePath) {
  int layer = 0, state = 0;
  if (!FindStatePath(statePath, layer, state)) {
    LogWarning("Animator on \"" + name() + "\": Play(\"" + statePath + "\"): the controller " +
               (bound_ ? bound_->file : std::string("(none)")) + " has no such state.");
    return;
  }
  // Switches at once without testing transitions, and restarts the state if it is already current.
  // The transforms change at the next Advance.
  layers_[static_cast<std::size_t>(layer)] = LayerState{state, 0.0};
}

int Animator::layerCount() const {
  Bind();
  return static_cast<int>(layers_.size());
}

const std::string& Animator::CurrentStateName(int layer) const {
  static const std::string none;
  Bind();
  // layers_ is empty while no controller is bound, so this range check also guards bound_ below.
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return none;
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  return bound_->layers[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(ls.state)]
      .name;
}

bool Animator::IsInState(const std::string& statePath) const {
  int layer = 0, state = 0;
  // FindStatePath has to succeed first, as it supplies the layer index used on the right.
  return FindStatePath(statePath, layer, state) &&
         layers_[static_cast<std::size_t>(layer)].state == state;
}

float Animator::NormalizedTime(int layer) const {
  Bind();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  const AnimatorState& st =
      bound_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(ls.state)];
  float length = st.clip >= 0 ? bound_->clips[static_cast<std::size_t>(st.clip)].length : 0.0f;
  // Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5. A state with no clip, or an
  // empty one, counts as finished at 1.
  return length > 0 ? static_cast<float>(ls.time / length) : 1.0f;
}

// True when the exit time, if used, has been reached and all conditions hold; a transition with
// neither is ready at once. An exit time of 0.75 on a 2 second clip passes from 1.5 seconds of
// play. Nothing is changed here, so candidates can be tested without using up triggers.
bool Animator::CanFire(const AnimatorTransition& tr, int layer) const {
  if (tr.hasExitTime && NormalizedTime(layer) < tr.exitTime) return false;
  for (const AnimatorCondition& c : tr.conditions) {
    double v = params_[static_cast<std::size_t>(c.parameter)];
    switch (c.op) {
      case AnimatorCondition::Op::TriggerSet:
        if (v == 0) return false;
        break;
      case AnimatorCondition::Op::Equals:
        if (v != c.value) return false;
        break;
      case AnimatorCondition::Op::Greater:
        if (!(v > c.value)) return false;
        break;
      case AnimatorCondition::Op::Less:
        if (!(v < c.value)) return false;
        break;
    }
  }
  return true;
}

// Clears just the triggers the chosen transition asked for. Layers are handled in order, so a
// later layer waiting on the same trigger no longer sees it in this Advance.
void Animator::Consume(const AnimatorTransition& tr) {
  for (const AnimatorCondition& c : tr.conditions)
    if (c.op == AnimatorCondition::Op::TriggerSet)
      params_[static_cast<std::size_t>(c.parameter)] = 0;
}

void Animator::CollectEvents(const AnimationClip& clip, bool loop, double from, double to) {
  // The span runs from `from` up to but not including `to`, so a mark on the border of two steps
  // fires once, and a step of no time or backwards fires none.
  if (clip.events.empty() || !(to > from)) return;
  const double length = clip.length;
  // With a length of 1 and a mark at 1, the step from 0.95 to 1.05 fires it; the next starts past
  // the end and does not.
  if (!loop || length <= 0) {
    for (const AnimationEventMark& e : clip.events) {
      const double t = e.t;
      // A mark at the very end fires when play reaches it: nothing comes after.
      bool hit =
          (t < length || length <= 0) ? (t >= from && t < to) : (from < length && to >= length);
      if (hit) pending_.push_back(&e);
    }
    return;
  }
  // Looping: the marks come again every `length` seconds. Start one loop
  // early so that a mark at the very end of the previous loop is not lost.
  for (double k = std::max(0.0, std::floor(from / length) - 1); k * length < to; k += 1) {
    // With a length of 1 and a mark at 1, a step from 2.0 to 2.04 begins at k = 1 and finds the
    // mark at 2.0; beginning at k = 2 would place it at 3.0 and miss it. A step longer than the
    // clip can fire a mark once per loop.
    const double base = k * length;
    for (const AnimationEventMark& e : clip.events) {
      const double at = base + e.t;
      if (at >= from && at < to) pending_.push_back(&e);
    }
  }
}

void Animator::Pose() {
  // Starting from rest lets a property go back when the new state's clip does not drive it.
  for (Slot& s : slots_) s.value = s.rest;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorState& st = bound_->layers[l].states[static_cast<std::size_t>(layers_[l].state)];
    // A state without a clip leaves the values of earlier layers standing.
    if (st.clip < 0) continue;
    const AnimationClip& clip = bound_->clips[static_cast<std::size_t>(st.clip)];
    const std::vector<int>& bind = curveSlots_[static_cast<std::size_t>(st.clip)];
    // Later layers overwrite earlier ones in a shared slot; values are replaced, not blended.
    const float t = ClipTime(clip, st.loop, layers_[l].time);
    for (std::size_t c = 0; c < clip.curves.size(); ++c)
      if (bind[c] >= 0) slots_[static_cast<std::size_t>(bind[c])].value = clip.curves[c].Sample(t);
  }
  for (Slot& s : slots_)
    if (Transform* t = s.target.get()) Write(*t, s.property, s.value);
}

void Animator::Advance(float seconds) {
  Bind();
  // A handler that calls Advance gets no second step, which would clear pending_ while the loop
  // below is reading it.
  if (!bound_ || dispatching_) return;
  const double dt = seconds > 0 ? seconds : 0.0;
  AnimatorControllerPtr keep = controller;  // event handlers may switch controllers
  if (pending_.capacity() == 0) {
    // Room for a frame's events and their receivers from the first frame on.
    pending_.reserve(8);
    receivers_.reserve(4);
  }
  pending_.clear();
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayer& layer = bound_->layers[l];
    LayerState& ls = layers_[l];
    const AnimatorTransition* fire = nullptr;
    // Transitions from any state are tried before the state's own, and the first ready one in list
    // order wins. Without toSelf, one that leads to the current state is passed over, or it would
    // restart that state each frame while its conditions held.
    for (const AnimatorTransition& tr : layer.anyState)
      if ((tr.toSelf || tr.to != ls.state) && CanFire(tr, static_cast<int>(l))) {
        fire = &tr;
        break;
      }
    if (!fire)
      for (const AnimatorTransition& tr :
           layer.states[static_cast<std::size_t>(ls.state)].transitions)
        if (CanFire(tr, static_cast<int>(l))) {
          fire = &tr;
          break;
        }
    if (fire) {
      Consume(*fire);
      // The new state starts at 0 and still gets this frame's full time below, so a mark at 0 in
      // its clip fires in the same frame.
      ls = LayerState{fire->to, 0.0};
    }
    const AnimatorState& st = layer.states[static_cast<std::size_t>(ls.state)];
    const double from = ls.time;
    ls.time += dt * st.speed;
    if (st.clip >= 0)
      CollectEvents(bound_->clips[static_cast<std::size_t>(st.clip)], st.loop, from, ls.time);
  }
  Pose();
  if (pending_.empty()) return;
  dispatching_ = true;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // The mark lies inside the controller, which `keep` holds alive even if a handler switches to
    // another one.
    const std::string& fn = pending_[i]->function;
    bool handled = false;
    // Fetched again for each event, because a handler may have changed the object's components.
    gameObject().GetComponents(receivers_);
    // The call stands left of || so that each receiver is told, even after one has handled the
    // event.
    for (AnimationEventReceiver* r : receivers_) handled = r->OnAnimationEvent(fn) || handled;
    if (!handled)
      LogWarning("Animator on \"" + name() +
                 "\": no receiver on this object handles the animation event \"" + fn + "\".");
  }
  dispatching_ = false;
  // Drops the pointers into the controller's marks before `keep` lets go of it.
  pending_.clear();
}

void Animator::OnEnable() {
  Bind();
  if (resetOnEnable_) {
    // Bind alone does not restart a controller that is already bound, so the reset noted by
    // OnDisable is done here, once.
    resetOnEnable_ = false;
    Reset();
  }
}

// Deactivating the object makes playback start over when it returns, while switching only this
// component off and on resumes where it was.
void Animator::OnDisable() {
  // Still enabled: the object left the active hierarchy rather than the
  // component being switched off.
  if (enabled()) resetOnEnable_ = true;
}

void Animator::LateUpdate() {
  // This is scaled time: at a timeScale of 0 no time passes and no marks fire, but transitions can
  // still be taken and the pose is still written.
  Advance(GameTime().deltaTime);
}

ENG_COMPONENT(Animator, f("controller", &Animator::controller););

}  // namespace eng
