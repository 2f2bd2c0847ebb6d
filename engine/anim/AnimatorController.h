#pragma once
// Animation controllers described in data: parameters, keyframed clips and
// layers of states joined by transitions. One JSON file under assets/, e.g.
// animators/Runner.json:
//
//   {"parameters": [{"name": "Run", "type": "bool"},
//                   {"name": "RunStance", "type": "int", "default": 0},
//                   {"name": "Punch", "type": "trigger"}],
//    "clips": {
//      "Punch": {"length": 0.5,
//                "curves": [{"path": "Body/ArmR", "property": "localRotation",
//                            "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.25, "value": [-80, 0,
//                            0]}]}],
//                "events": [{"t": 0.25, "function": "Attack"}]}},
//    "layers": [{"name": "Base Layer", "entry": "Idle",
//                "states": [{"name": "Idle", "clip": "Idle", "loop": true},
//                           {"name": "Punch", "clip": "Punch", "speed": 1.5}],
//                "transitions": [
//                  {"from": "Any State", "to": "Punch", "conditions": [{"param": "Punch"}]},
//                  {"from": "Punch", "to": "Idle", "exitTime": 1},
//                  {"from": "Idle", "to": "Run", "conditions": [{"param": "Run", "equals": true}],
//                   "duration": 0.1}]}]}
//
// Parameter types: "trigger", "bool", "int", "float"; "default" is optional.
// Conditions: {"param": trigger} (the trigger is set); bool {"equals": true|false};
// int {"equals" | "greater" | "less": whole number}; float {"greater" | "less": number}.
// A transition fires when all its conditions hold and, with "exitTime", once
// the state has played that many times its clip's length (1 = the end of the
// first pass). "from": "Any State" transitions are tried before the current
// state's own, in file order; they do not re-enter the state they lead to
// unless "toSelf": true. "duration" (a blend time) is accepted and not shown.
// A curve's "path" names a child of the animated object ("" is the object
// itself); properties are localPosition, localRotation (Euler degrees) and
// localScale, with keys blended linearly. A clip's "length" defaults to its
// last key or event. States default to speed 1 and no looping.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Registry.h"

namespace eng {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  double defaultValue = 0;  ///< bools and triggers: 0 or 1
};

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

struct AnimationCurve {
  struct Key {
    float t = 0;
    glm::vec3 value{0.0f};
  };
  std::string path;  ///< child of the animated object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<Key> keys;  ///< sorted by t, at least one

  glm::vec3 Sample(float t) const;
};

struct AnimationEventMark {
  float t = 0;
  std::string function;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEventMark> events;  ///< sorted by t
};

struct AnimatorCondition {
  enum class Op { TriggerSet, Equals, Greater, Less };
  int parameter = 0;  ///< index into the controller's parameters
  Op op = Op::TriggerSet;
  double value = 0;
};

struct AnimatorTransition {
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;
  float duration = 0;
  bool toSelf = false;  ///< "Any State" only: may re-enter the state it leads to
};

struct AnimatorState {
  std::string name;
  int clip = -1;  ///< index into the controller's clips; -1 = none
  float speed = 1;
  bool loop = false;
  std::vector<AnimatorTransition> transitions;  ///< from this state, in file order
};

struct AnimatorLayer {
  std::string name;
  int entry = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;

  int FindState(const std::string& name) const;
};

class AnimatorController {
 public:
  std::string file;  ///< the asset it was read from
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  int FindParameter(const std::string& name) const;

  /// Reads a controller from its JSON text; throws AssetError naming `file`.
  static std::shared_ptr<const AnimatorController> Parse(const json& doc, const std::string& file);
  /// Reads `file` (relative to `assetsDir`) once; later calls share the result.
  static std::shared_ptr<const AnimatorController> Load(const std::string& assetsDir,
                                                        const std::string& file);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

/// A scene field naming a controller asset: "animators/Runner.json" (or null).
/// The file is read from the current engine's assets folder when the scene is.
template <>
struct Codec<AnimatorControllerPtr> {
  static void Read(const json& v, AnimatorControllerPtr& out, LoadContext& ctx,
                   const std::string& path);
};

}  // namespace eng
