/*
 * Turns the JSON text of an animator controller into an AnimatorController whose states, clips and
 * parameters refer to each other by index, and samples the curves it holds. A scene field enters
 * through the codec, which calls Load; Load answers from its cache or reads the file and hands it
 * to Parse, where a Reader walks the document from the top. Names are resolved while reading, so
 * parameters and clips have to be read before the layers that mention them. The first problem ends
 * the load, reported with the JSON path of the offending value.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/AssetFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Engine.h"

namespace eng {

// Blends linearly between the two keys around t and holds the end values outside them. With keys 0
// at t 0 and -80 at t 0.25, t 0.1 lies 0.4 of the way and gives -32. A curve without keys gives
// zero.
glm::vec3 AnimationCurve::Sample(float t) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (t <= keys.front().t) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      // The scan stops at the first key at or after t, so a.t < t <= b.t. Two keys with the same t
      // therefore make a step: exactly at t the first one's value applies, just after it the blend
      // starts from the second.
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.t - a.t;
      return span <= 0 ? b.value : glm::mix(a.value, b.value, (t - a.t) / span);
    }
  // Reached when t is past the last key, as in a clip whose length exceeds its last key's time.
  return keys.back().value;
}

// Exact, case-sensitive search that returns -1 when nothing matches. During loading it sees only
// the states added so far, which is what the duplicate check relies on.
int AnimatorLayer::FindState(const std::string& n) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// The index it returns is what conditions store, so the order of the parameters must not change
// once layers have been read.
int AnimatorController::FindParameter(const std::string& n) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// Reserved word for a transition's "from". States may not take this name, so it can't be confused
// with a real one.
constexpr const char* kAnyState = "Any State";

// Walks the document and checks it on the way. Every helper takes the JSON path of the value it
// handles, and Fail does not return, so code after a check may rely on what was checked.
class Reader {
 public:
  explicit Reader(const std::string& file) : ctx_(file) {}

  // Rejecting unknown keys makes a misspelt optional key an error instead of letting its default
  // apply unnoticed.
  void Keys(const json& o, const std::string& path, const std::set<std::string>& allowed) {
    if (!o.is_object()) ctx_.Fail(path, "expected an object, found " + detail::JsonKind(o));
    for (auto& [k, _] : o.items())
      if (!allowed.count(k)) ctx_.Fail(path + "/" + k, "unknown key \"" + k + "\"");
  }
  // The check must come first: operator[] on a const json may not be used with a missing key. The
  // reference returned points into the document, which has to outlive it.
  const json& Need(const json& o, const std::string& key, const std::string& path) {
    if (!o.contains(key)) ctx_.Fail(path, "missing \"" + key + "\"");
    return o[key];
  }
  template <class T>
  T Get(const json& v, const std::string& path) {
    T out{};
    Codec<T>::Read(v, out, ctx_, path);
    return out;
  }
  // The fallback covers only an absent key; a key that is present, even with null, goes through
  // the codec.
  template <class T>
  T Opt(const json& o, const std::string& key, const std::string& path, T fallback) {
    return o.contains(key) ? Get<T>(o[key], path + "/" + key) : fallback;
  }
  const json& List(const json& v, const std::string& path) {
    if (!v.is_array()) ctx_.Fail(path, "expected a list, found " + detail::JsonKind(v));
    return v;
  }
  [[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    ctx_.Fail(path, problem);
  }

  // Fills c in place. If something fails midway c is left partly filled, and the caller must not
  // use it.
  void Controller(const json& doc, AnimatorController& c) {
    Keys(doc, "", {"parameters", "clips", "layers"});
    if (doc.contains("parameters")) {
      const json& list = List(doc["parameters"], "/parameters");
      for (std::size_t i = 0; i < list.size(); ++i)
        Parameter(list[i], "/parameters/" + std::to_string(i), c);
    }
    // Maps clip names to positions in c.clips. It is needed only while states are read, since they
    // keep the index.
    std::map<std::string, int> clipIndex;
    if (doc.contains("clips")) {
      const json& clips = doc["clips"];
      if (!clips.is_object())
        Fail("/clips", "expected an object of named clips, found " + detail::JsonKind(clips));
      for (auto& [name, body] : clips.items()) {
        // Taken before the push, so the size is the index the new clip will get: 0 for the first.
        clipIndex[name] = static_cast<int>(c.clips.size());
        c.clips.push_back(Clip(name, body, "/clips/" + name));
      }
    }
    const json& layers = List(Need(doc, "layers", ""), "/layers");
    if (layers.empty()) Fail("/layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) {
      std::string at = "/layers/" + std::to_string(i);
      c.layers.push_back(Layer(layers[i], at, c, clipIndex));
      // The new layer is compared with the earlier ones after it was added. Unique names let a
      // path such as "Base Layer.Floating" mean one layer only.
      for (std::size_t j = 0; j < i; ++j)
        if (c.layers[j].name == c.layers[i].name)
          Fail(at + "/name", "two layers are named \"" + c.layers[i].name + "\"");
    }
  }

 private:
  // The duplicate check runs before the push, so a parameter is never compared with itself.
  void Parameter(const json& p, const std::string& at, AnimatorController& c) {
    Keys(p, at, {"name", "type", "default"});
    AnimatorParameter param;
    param.name = Get<std::string>(Need(p, "name", at), at + "/name");
    if (param.name.empty()) Fail(at + "/name", "a parameter needs a name");
    if (c.FindParameter(param.name) >= 0)
      Fail(at + "/name", "the parameter \"" + param.name + "\" is declared twice");
    std::string type = Get<std::string>(Need(p, "type", at), at + "/type");
    if (type == "trigger")
      param.type = AnimatorParameterType::Trigger;
    else if (type == "bool")
      param.type = AnimatorParameterType::Bool;
    else if (type == "int")
      param.type = AnimatorParameterType::Int;
    else if (type == "float")
      param.type = AnimatorParameterType::Float;
    else
      Fail(at + "/type", "unknown parameter type \"" + type + "\" (trigger, bool, int or float)");
    // The declared type decides how the default is read. All types are stored as a double: true
    // becomes 1, the int 3 becomes 3.0. Without "default" the value stays 0.
    if (p.contains("default")) {
      std::string dat = at + "/default";
      switch (param.type) {
        case AnimatorParameterType::Trigger:
        case AnimatorParameterType::Bool:
          param.defaultValue = Get<bool>(p["default"], dat) ? 1 : 0;
          break;
        case AnimatorParameterType::Int:
          param.defaultValue = Get<int>(p["default"], dat);
          break;
        case AnimatorParameterType::Float:
          param.defaultValue = Get<double>(p["default"], dat);
          break;
      }
    }
    c.parameters.push_back(param);
  }

  // Keeps the latest key or event time in `last`, which serves as the default length and as the
  // lower limit for a given one.
  AnimationClip Clip(const std::string& name, const json& body, const std::string& at) {
    Keys(body, at, {"length", "curves", "events"});
    AnimationClip clip;
    clip.name = name;
    float last = 0;
    if (body.contains("curves")) {
      const json& list = List(body["curves"], at + "/curves");
      for (std::size_t i = 0; i < list.size(); ++i) {
        clip.curves.push_back(Curve(list[i], at + "/curves/" + std::to_string(i)));
        // Curve refuses empty and unordered key lists, so back() exists and holds the curve's
        // latest time.
        last = std::max(last, clip.curves.back().keys.back().t);
      }
    }
    if (body.contains("events")) {
      const json& list = List(body["events"], at + "/events");
      for (std::size_t i = 0; i < list.size(); ++i) {
        std::string eat = at + "/events/" + std::to_string(i);
        Keys(list[i], eat, {"t", "function"});
        AnimationEventMark mark;
        mark.t = Get<float>(Need(list[i], "t", eat), eat + "/t");
        if (mark.t < 0) Fail(eat + "/t", "an event cannot come before the clip starts");
        mark.function = Get<std::string>(Need(list[i], "function", eat), eat + "/function");
        if (mark.function.empty()) Fail(eat + "/function", "an event needs a function name");
        clip.events.push_back(mark);
        last = std::max(last, mark.t);
      }
      // Events may be listed in any order in the file. The stable sort keeps the file order of
      // those that share a time.
      std::stable_sort(
          clip.events.begin(), clip.events.end(),
          [](const AnimationEventMark& a, const AnimationEventMark& b) { return a.t < b.t; });
    }
    // With the last key at 0.25 and an event at 0.4 the length is 0.4. A given length of 0.5
    // replaces it, while 0.3 is refused because the event would lie beyond the end. A clip with no
    // keys or events gets 0.
    clip.length = last;
    if (body.contains("length")) {
      clip.length = Get<float>(body["length"], at + "/length");
      if (clip.length < 0) Fail(at + "/length", "a clip's length cannot be negative");
      if (clip.length < last) Fail(at + "/length", "the clip has keys or events after its length");
    }
    return clip;
  }

  AnimationCurve Curve(const json& o, const std::string& at) {
    Keys(o, at, {"path", "property", "keys"});
    AnimationCurve curve;
    curve.path = Opt<std::string>(o, "path", at, "");
    std::string prop = Get<std::string>(Need(o, "property", at), at + "/property");
    if (prop == "localPosition")
      curve.property = AnimatedProperty::LocalPosition;
    else if (prop == "localRotation")
      curve.property = AnimatedProperty::LocalRotation;
    else if (prop == "localScale")
      curve.property = AnimatedProperty::LocalScale;
    else
      Fail(at + "/property",
           "unknown property \"" + prop + "\" (localPosition, localRotation or localScale)");
    const json& keys = List(Need(o, "keys", at), at + "/keys");
    if (keys.empty()) Fail(at + "/keys", "a curve needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::string kat = at + "/keys/" + std::to_string(i);
      Keys(keys[i], kat, {"t", "value"});
      AnimationCurve::Key key;
      key.t = Get<float>(Need(keys[i], "t", kat), kat + "/t");
      key.value = Get<glm::vec3>(Need(keys[i], "value", kat), kat + "/value");
      if (key.t < 0) Fail(kat + "/t", "a key cannot come before the clip starts");
      // Unlike events, keys are not sorted here, and Sample depends on their order. Equal times
      // pass, which is how a step is written.
      if (!curve.keys.empty() && key.t < curve.keys.back().t)
        Fail(kat + "/t", "keys must be in order of t");
      curve.keys.push_back(key);
    }
    return curve;
  }

  // Reads all states before the entry and the transitions, because both name states and a
  // transition may lead to one listed later.
  AnimatorLayer Layer(const json& o, const std::string& at, const AnimatorController& c,
                      const std::map<std::string, int>& clipIndex) {
    Keys(o, at, {"name", "entry", "states", "transitions"});
    AnimatorLayer layer;
    layer.name = Get<std::string>(Need(o, "name", at), at + "/name");
    // The '.' separates layer from state in a state path, so a layer name containing one would
    // make the path ambiguous.
    if (layer.name.empty() || layer.name.find('.') != std::string::npos)
      Fail(at + "/name", "a layer needs a name without '.'");
    const json& states = List(Need(o, "states", at), at + "/states");
    if (states.empty()) Fail(at + "/states", "a layer needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
      std::string sat = at + "/states/" + std::to_string(i);
      Keys(states[i], sat, {"name", "clip", "speed", "loop"});
      AnimatorState st;
      st.name = Get<std::string>(Need(states[i], "name", sat), sat + "/name");
      if (st.name.empty() || st.name == kAnyState)
        Fail(sat + "/name", "a state needs a name other than \"Any State\"");
      if (layer.FindState(st.name) >= 0)
        Fail(sat + "/name", "two states are named \"" + st.name + "\"");
      // A missing or null "clip" leaves the index at -1, a state that plays nothing.
      if (states[i].contains("clip") && !states[i]["clip"].is_null()) {
        std::string clip = Get<std::string>(states[i]["clip"], sat + "/clip");
        auto it = clipIndex.find(clip);
        if (it == clipIndex.end()) Fail(sat + "/clip", "no clip is named \"" + clip + "\"");
        st.clip = it->second;
      }
      st.speed = Opt<float>(states[i], "speed", sat, 1.0f);
      if (st.speed < 0) Fail(sat + "/speed", "a state's speed cannot be negative");
      st.loop = Opt<bool>(states[i], "loop", sat, false);
      layer.states.push_back(st);
    }
    std::string entry = Get<std::string>(Need(o, "entry", at), at + "/entry");
    layer.entry = layer.FindState(entry);
    if (layer.entry < 0) Fail(at + "/entry", "no state is named \"" + entry + "\"");
    if (o.contains("transitions")) {
      const json& list = List(o["transitions"], at + "/transitions");
      for (std::size_t i = 0; i < list.size(); ++i)
        Transition(list[i], at + "/transitions/" + std::to_string(i), c, layer);
    }
    return layer;
  }

  // Adds the transition to the layer's Any State list or to its source state, so every state must
  // already be in the layer.
  void Transition(const json& o, const std::string& at, const AnimatorController& c,
                  AnimatorLayer& layer) {
    Keys(o, at, {"from", "to", "conditions", "exitTime", "duration", "toSelf"});
    AnimatorTransition tr;
    std::string from = Get<std::string>(Need(o, "from", at), at + "/from");
    // Here -1 stands for both Any State and an unknown name; the next check rules out the unknown
    // one, so from then on a negative index means Any State.
    int fromIndex = from == kAnyState ? -1 : layer.FindState(from);
    if (from != kAnyState && fromIndex < 0)
      Fail(at + "/from", "no state is named \"" + from + "\"");
    std::string to = Get<std::string>(Need(o, "to", at), at + "/to");
    tr.to = layer.FindState(to);
    if (tr.to < 0) Fail(at + "/to", "no state is named \"" + to + "\"");
    // The flag records that the key was present, so an exit time of 0 stays distinct from having
    // none.
    if (o.contains("exitTime")) {
      tr.hasExitTime = true;
      tr.exitTime = Get<float>(o["exitTime"], at + "/exitTime");
      if (tr.exitTime < 0) Fail(at + "/exitTime", "an exit time cannot be negative");
    }
    tr.duration = Opt<float>(o, "duration", at, 0.0f);
    if (o.contains("toSelf")) {
      if (fromIndex >= 0) Fail(at + "/toSelf", "only \"Any State\" transitions take \"toSelf\"");
      tr.toSelf = Get<bool>(o["toSelf"], at + "/toSelf");
    }
    if (o.contains("conditions")) {
      const json& list = List(o["conditions"], at + "/conditions");
      for (std::size_t i = 0; i < list.size(); ++i)
        tr.conditions.push_back(Condition(list[i], at + "/conditions/" + std::to_string(i), c));
    }
    if (!tr.hasExitTime && tr.conditions.empty())
      Fail(at, "a transition needs conditions or an exit time (it would fire every frame)");
    // Appending keeps the file order, which is the order in which transitions are tried.
    if (fromIndex < 0)
      layer.anyState.push_back(std::move(tr));
    else
      layer.states[static_cast<std::size_t>(fromIndex)].transitions.push_back(std::move(tr));
  }

  // Resolves the parameter first, since its type decides which comparisons are allowed and how the
  // value is read.
  AnimatorCondition Condition(const json& o, const std::string& at, const AnimatorController& c) {
    Keys(o, at, {"param", "equals", "greater", "less"});
    AnimatorCondition cond;
    std::string name = Get<std::string>(Need(o, "param", at), at + "/param");
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) Fail(at + "/param", "no parameter is named \"" + name + "\"");
    AnimatorParameterType type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
    std::vector<std::string> ops;
    for (const char* k : {"equals", "greater", "less"})
      if (o.contains(k)) ops.push_back(k);
    if (type == AnimatorParameterType::Trigger) {
      if (!ops.empty())
        Fail(at + "/" + ops.front(), "the trigger \"" + name + "\" takes no comparison");
      cond.op = AnimatorCondition::Op::TriggerSet;
      return cond;
    }
    // Refuses none as well as several. A range such as above 1 and below 5 is written as two
    // conditions, which must both hold.
    if (ops.size() != 1)
      Fail(at, "the condition on \"" + name + "\" needs exactly one of equals, greater, less");
    const std::string& op = ops.front();
    std::string vat = at + "/" + op;
    cond.op = op == "equals"    ? AnimatorCondition::Op::Equals
              : op == "greater" ? AnimatorCondition::Op::Greater
                                : AnimatorCondition::Op::Less;
    // Values are stored as doubles like the parameters' defaults, so true is compared as 1. Floats
    // have no "equals".
    switch (type) {
      case AnimatorParameterType::Bool:
        if (op != "equals") Fail(vat, "the bool \"" + name + "\" can only be compared with equals");
        cond.value = Get<bool>(o[op], vat) ? 1 : 0;
        break;
      case AnimatorParameterType::Int:
        cond.value = Get<int>(o[op], vat);
        break;
      case AnimatorParameterType::Float:
        if (op == "equals")
          Fail(vat, "the float \"" + name + "\" can only be compared with greater or less");
        cond.value = Get<double>(o[op], vat);
        break;
      // Triggers have already returned above; the case keeps the switch complete.
      case AnimatorParameterType::Trigger:
        break;
    }
    return cond;
  }

  LoadContext ctx_;
};

}  // namespace

// The controller is modified only while it is built here; callers get a pointer to const, since
// many may share it.
AnimatorControllerPtr AnimatorController::Parse(const json& doc, const std::string& file) {
  auto c = std::make_shared<AnimatorController>();
  c->file = file;
  Reader(file).Controller(doc, *c);
  return c;
}

// The cache lives as long as the program, so a file changed after its first load is not read
// again. A controller enters it only after parsing succeeded, so a failed load is tried anew on
// the next call.
AnimatorControllerPtr AnimatorController::Load(const std::string& assetsDir,
                                               const std::string& file) {
  static std::map<std::string, AnimatorControllerPtr> cache;
  std::string full = assetsDir + "/" + file;
  if (auto it = cache.find(full); it != cache.end()) return it->second;
  json doc = ReadAssetJson(assetsDir, file);
  AnimatorControllerPtr c = Parse(doc, file);
  cache.emplace(full, c);
  return c;
}

void Codec<AnimatorControllerPtr>::Read(const json& v, AnimatorControllerPtr& out, LoadContext& ctx,
                                        const std::string& path) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string())
    ctx.Fail(path, "expected a controller file name, found " + detail::JsonKind(v));
  std::string file = v.get<std::string>();
  const std::string& dir = Engine::Current().config().assetsDir;
  // Opening the file first lets a missing one be reported at the scene field that names it.
  std::ifstream probe(dir + "/" + file);
  if (!probe) ctx.Fail(path, "cannot open the animator controller \"" + file + "\"");
  out = AnimatorController::Load(dir, file);  // errors inside the file name that file
}

}  // namespace eng
