#include "engine/Registry.h"

#include <cstdlib>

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
}  // namespace detail

template <>
glm::vec4 Codec<glm::vec4>::ParseHexColor(const std::string& s, LoadContext& ctx,
                                          const std::string& path) {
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

void LoadContext::AddId(const std::string& id, GameObject* go, const std::string& path) {
  if (!ids_.emplace(id, go).second) Fail(path, "the id \"" + id + "\" is used twice");
}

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
  if (resolving_)
    fn();
  else
    deferred_.push_back(std::move(fn));
}

void LoadContext::RunDeferred() {
  resolving_ = true;
  struct Done {
    LoadContext& c;
    ~Done() { c.resolving_ = false; }
  } done{*this};
  for (auto& fn : std::exchange(deferred_, {})) fn();
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  byType_[type.type] = type.name;
  byName_[type.name] = std::move(type);
}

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
