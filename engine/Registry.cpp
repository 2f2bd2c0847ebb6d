/*
 * Turns JSON values into typed fields, with errors that name the file and the path inside it, and
 * keeps the table of component types. The readers rely on LoadContext::Fail throwing, so code
 * after a failed check does not run. Loading has two phases: AddId collects objects while Defer
 * queues work, then RunDeferred runs the queue, when Resolve can find the ids. Component types are
 * found by name, or by C++ type through the name.
 */
#include "engine/Registry.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace eng {

namespace detail {
std::string JsonKind(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "a whole number";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// Goes by how the number is stored, so 3.0 is refused although its value is whole.
long long WholeNumber(const json& v, long long min, long long max, LoadContext& ctx,
                      const std::string& path) {
  if (!v.is_number_integer()) ctx.Fail(path, "expected a whole number, found " + JsonKind(v));
  bool inside = v.is_number_unsigned() ? max >= 0 && v.get<unsigned long long>() <=
                                                         static_cast<unsigned long long>(max)
                                       : v.get<long long>() >= min && v.get<long long>() <= max;
  if (!inside)
    ctx.Fail(path, v.dump() + " is out of range (" + std::to_string(min) + " to " +
                       std::to_string(max) + ")");
  return v.get<long long>();
}

double Number(const json& v, double lowest, double max, LoadContext& ctx, const std::string& path) {
  if (!v.is_number()) ctx.Fail(path, "expected a number, found " + JsonKind(v));
  const double d = v.get<double>();
  // Negated so that a NaN, which fails both comparisons, is refused too.
  if (!(d >= lowest && d <= max)) ctx.Fail(path, "the number " + v.dump() + " is out of range");
  return d;
}

namespace {
// Takes the digits after the '#' in pairs: "#ff8000" gives 255, 128 and 0, so about (1, 0.502, 0).
// The colour starts as all ones, which leaves alpha at 1 when there is no fourth pair.
glm::vec4 ParseHexColor(const std::string& s, LoadContext& ctx, const std::string& path) {
  auto bad = [&] {
    ctx.Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
  };
  if (s.size() != 7 && s.size() != 9) bad();
  if (s[0] != '#') bad();
  glm::vec4 c(1.0f);
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    std::string byte = s.substr(1 + i * 2, 2);
    char* end = nullptr;
    long v = std::strtol(byte.c_str(), &end, 16);
    if (*end != '\0') bad();
    c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
  }
  return c;
}
}  // namespace

void Floats(const json& v, float* out, int n, bool colour, LoadContext& ctx,
            const std::string& path) {
  if (colour && n == 4) {
    if (v.is_string()) {
      const glm::vec4 c = ParseHexColor(v.get<std::string>(), ctx, path);
      for (int i = 0; i < 4; ++i) out[i] = c[i];
      return;
    }
    if (v.is_array() && v.size() == 3) {  // a colour without alpha
      // Read into a local array first, so out is untouched when one of the three items fails.
      float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      for (int i = 0; i < 3; ++i)
        Codec<float>::Read(v[static_cast<std::size_t>(i)], c[i], ctx,
                           path + "/" + std::to_string(i));
      for (int i = 0; i < 4; ++i) out[i] = c[i];
      return;
    }
  }
  // Colours with four items arrive here too. Items are written straight to out, so a bad third
  // item leaves the first two already changed.
  if (!v.is_array() || v.size() != static_cast<std::size_t>(n))
    ctx.Fail(path, "expected an array of " + std::to_string(n) + " numbers, found " + JsonKind(v));
  for (int i = 0; i < n; ++i)
    Codec<float>::Read(v[static_cast<std::size_t>(i)], out[i], ctx, path + "/" + std::to_string(i));
}

bool IsNull(const json& v) {
  return v.is_null();
}

std::size_t ListSize(const json& v, LoadContext& ctx, const std::string& path) {
  if (!v.is_array()) ctx.Fail(path, "expected a list, found " + JsonKind(v));
  return v.size();
}

// There is no bounds check: i must be below what ListSize gave for v. The result refers into v and
// lives no longer than it.
const json& Item(const json& v, std::size_t i) {
  return v[i];
}

bool RefText(const json& v, std::string& ref, LoadContext& ctx, const std::string& path) {
  if (v.is_null()) return false;
  // The contains test must come before v["ref"], because indexing a const object with a missing
  // key is undefined in the JSON library. The size test refuses extra members beside "ref".
  if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string() || v.size() != 1)
    ctx.Fail(path, "expected a reference {\"ref\": \"id\"}, found " + JsonKind(v));
  ref = v["ref"].get<std::string>();
  return true;
}

long long EnumValue(const json& v, const EnumEntry* entries, std::size_t count, long long min,
                    long long max, bool flags, LoadContext& ctx, const std::string& path) {
  if (v.is_number_integer()) {
    const long long n = WholeNumber(v, min, max, ctx, path);
    long long known = 0;  // every bit any listed value uses
    for (std::size_t i = 0; i < count; ++i) {
      if (entries[i].value == n) return n;
      known |= entries[i].value;
    }
    // For listed values 1, 2 and 4, known is 7, so 5 passes and 8 fails. 0 passes as well, listed
    // or not.
    if (flags && (n & ~known) == 0) return n;
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
      list += (list.empty() ? "" : ", ") + std::to_string(entries[i].value) + " (" +
              entries[i].name + ")";
    ctx.Fail(path, v.dump() + " is not one of the values " + list);
  }
  if (v.is_string()) {
    const std::string& name = v.get_ref<const std::string&>();
    // A name must match one entry exactly; combined flags can only be given as a number.
    for (std::size_t i = 0; i < count; ++i)
      if (name == entries[i].name) return entries[i].value;
    ctx.Fail(path, "unknown value \"" + name + "\"");
  }
  ctx.Fail(path, "expected an enumeration value, found " + JsonKind(v));
}
}  // namespace detail

void Codec<bool>::Read(const json& v, bool& out, LoadContext& ctx, const std::string& path) {
  if (!v.is_boolean()) ctx.Fail(path, "expected true or false, found " + detail::JsonKind(v));
  out = v.get<bool>();
}

void Codec<std::string>::Read(const json& v, std::string& out, LoadContext& ctx,
                              const std::string& path) {
  if (!v.is_string()) ctx.Fail(path, "expected a string, found " + detail::JsonKind(v));
  out = v.get<std::string>();
}

void LoadContext::AddId(const std::string& id, GameObject* go, const std::string& path) {
  if (!ids_.emplace(id, go).second) Fail(path, "the id \"" + id + "\" is used twice");
}

// Splits at the first slash: "door/Hinge/Pin" looks up "door", then asks its transform for
// "Hinge/Pin". Without a slash, the whole text is the id.
GameObject* LoadContext::Resolve(const std::string& ref, const std::string& path) const {
  std::size_t slash = ref.find('/');
  std::string id = ref.substr(0, slash);
  auto it = ids_.find(id);
  if (it == ids_.end()) Fail(path, "no object has the id \"" + id + "\"");
  if (slash == std::string::npos) return it->second;
  Transform* t = it->second->transform().Find(ref.substr(slash + 1));
  if (!t) Fail(path, "\"" + id + "\" has no child \"" + ref.substr(slash + 1) + "\"");
  return &t->gameObject();
}

void LoadContext::Defer(std::function<void()> fn) {
  // RunDeferred has already taken the queue, so work added to it now would not run in this pass.
  if (resolving_)
    fn();
  else
    deferred_.push_back(std::move(fn));
}

const json& LoadContext::Keep(const json& v) {
  // Each copy has its own allocation, so references handed out earlier stay valid when kept_
  // grows.
  kept_.push_back(std::make_shared<const json>(v));
  return *kept_.back();
}

void LoadContext::RunDeferred() {
  resolving_ = true;
  // Resets the flag even when a deferred function throws.
  struct Done {
    LoadContext& c;
    ~Done() { c.resolving_ = false; }
  } done{*this};
  for (auto& fn : std::exchange(deferred_, {})) fn();
}

ComponentRegistry& ComponentRegistry::Global() {
  // Built on first use, so registrations made during static initialisation find it ready, in
  // whatever order the source files are initialised.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  // Must come before the move below, which can leave type.name empty. Adding a name again replaces
  // its entry.
  byType_[type.type] = type.name;
  byName_[type.name] = std::move(type);
}

// The pointer refers into the map and stays valid while other types are added.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [name, _] : byName_) names.push_back(name);
  return names;
}

}  // namespace eng
