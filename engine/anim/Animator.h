#pragma once
// The Animator component: plays a data-driven controller (AnimatorController.h)
// on its object's parts.
//
// Every frame, in LateUpdate and with scaled game time, each layer:
//   1. takes the first transition that may fire: "Any State" ones first, then
//      the current state's, in file order; the triggers its conditions test
//      are consumed (a trigger stays set until one transition takes it);
//   2. plays its state on by the frame time times the state's speed;
//   3. poses the parts: every property the controller animates starts from
//      the pose it had when the controller was bound, then each layer's
//      current clip writes over it (later layers win).
// Then the animation events whose marks were passed are sent to the
// AnimationEventReceivers on this object: a mark at time m fires when the
// played time goes from before m to m or past it (a frame ending exactly on m
// fires it in the next frame, once); looping states fire once per loop.
//
// A disabled Animator does not advance and leaves the pose as it is.
// Deactivating its object puts the controller back in its entry states with
// the parameters at their defaults (the object shows its default state when it
// is activated again); disabling the component alone keeps everything.
//
// Scene fields: "controller" (a controller file under assets/, or null).

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/anim/AnimatorController.h"

namespace eng {

class AnimationEventReceiver;
class Transform;

class Animator : public Component {
 public:
  AnimatorControllerPtr controller;

  /// Switches to another controller (null: none); it starts in its entry states.
  void SetController(AnimatorControllerPtr c);

  // Parameters by name. An unknown name, or one of another type, logs a warning
  // and does nothing (getters return false / 0).
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  /// Whether a trigger is set and waiting for a transition.
  bool IsTriggerSet(const std::string& name) const;

  /// Jumps to a state at its start, now: "Base Layer.Floating" (layer name, '.',
  /// state name) or a bare state name (the first layer that has it). An
  /// unknown state logs a warning and changes nothing.
  void Play(const std::string& statePath);

  int layerCount() const;
  /// Name of the current state of a layer ("" without a controller).
  const std::string& CurrentStateName(int layer = 0) const;
  /// "Base Layer.Floating" or "Floating" (looked for in every layer).
  bool IsInState(const std::string& statePath) const;
  /// Played time of the current state in lengths of its clip (1 = one pass).
  float NormalizedTime(int layer = 0) const;

  /// Plays the controller on by `seconds` of game time (LateUpdate calls it).
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct LayerState {
    int state = 0;
    double time = 0;  // seconds played in this state (not wrapped by loops)
  };
  struct Slot {
    Ref<Transform> target;
    AnimatedProperty property;
    glm::vec3 rest;   // the pose before the controller touched it
    glm::vec3 value;  // this frame's
  };

  void Bind() const;  // makes the runtime state follow `controller`
  void Reset() const;
  int Param(const std::string& name, AnimatorParameterType type, const char* op) const;
  void CollectEvents(const AnimationClip& clip, bool loop, double from, double to);
  bool CanFire(const AnimatorTransition& tr, int layer) const;
  void Consume(const AnimatorTransition& tr);
  void Pose();
  bool FindStatePath(const std::string& path, int& layer, int& state) const;

  // Runtime state, rebuilt lazily when the controller changes.
  mutable const AnimatorController* bound_ = nullptr;
  mutable std::vector<double> params_;
  mutable std::vector<LayerState> layers_;
  mutable std::vector<Slot> slots_;
  mutable std::vector<std::vector<int>> curveSlots_;  // [clip][curve] -> slot, -1 unbound
  mutable bool resetOnEnable_ = false;
  std::vector<const AnimationEventMark*> pending_;  // events passed this frame
  std::vector<AnimationEventReceiver*> receivers_;  // of the event being passed on
  bool dispatching_ = false;
};

}  // namespace eng
