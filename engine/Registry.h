#pragma once
// The component registry: how scene and prefab files become components.
//
// Each component type registers its name and the fields a file may set:
//
//   ENG_COMPONENT(GameC, f("scoreByLevelProgress", &GameC::scoreByLevelProgress);)
//
// A field's C++ type chooses how its JSON value is read (Codec<T> below):
// bool, int, float, string, enums (number or name, from the type's EnumNames
// table), vectors ([x, y, z]), colours ([r, g, b, a] or "#rrggbb[aa]"), Ref<T>
// to objects or components of the same file ({"ref": "id"} or
// {"ref": "id/Child/Path"}), lists of any of these, optional values
// (std::optional: none until a file gives one).
// Registered fields are also what Instantiate copies to a clone.
//
// Whole numbers must fit the field's type and enum numbers must be one of the
// enum's listed values; a field may state the range it accepts
// (f("maxParticles", &ParticleSystem::maxParticles, eng::Within{0, 100000})),
// which is how counts that size memory are kept bounded.
//
// Only the declaration of the JSON type is needed here: every step that looks
// inside a value is in Registry.cpp, so registering fields does not compile
// the JSON library. Files that read JSON themselves include it.

#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace eng {

using Color = glm::vec4;
using nlohmann::json;

/// A bad scene or prefab file: names the file and the JSON path inside it.
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string path, const std::string& problem)
      : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + problem),
        file_(std::move(file)),
        path_(std::move(path)) {}
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }

 private:
  std::string file_, path_;
};

/// What a file being read knows: its name, its ids, references to resolve.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
    throw AssetError(file_, path, problem);
  }
  void AddId(const std::string& id, GameObject* go, const std::string& path);
  /// Resolves "id" or "id/Child/Path"; fails naming `path` when it dangles.
  GameObject* Resolve(const std::string& ref, const std::string& path) const;
  /// Work to do once every object of the file exists (reference resolution),
  /// in the order it was asked for; asked for while that work runs, it runs at once.
  void Defer(std::function<void()> fn);
  void RunDeferred();
  /// A copy of `v` that lives as long as this context (for work deferred
  /// past the value it was asked for).
  const json& Keep(const json& v);

 private:
  std::string file_;
  std::map<std::string, GameObject*> ids_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::shared_ptr<const json>> kept_;
  bool resolving_ = false;
};

/// The whole numbers a registered field accepts, both ends included.
struct Within {
  long long min, max;
};

/// Originals to their clones, for Instantiate: references inside the cloned
/// hierarchy point at the clones, references outside stay as they were.
using CloneMap = std::map<const Object*, Object*>;

/// Optional names for an enum's values in files: specialise with a table.
template <class E>
struct EnumNames;

template <class T, class = void>
struct Codec;

namespace detail {
std::string JsonKind(const json& v);
template <class E>
concept NamedEnum = requires {
  EnumNames<E>::table;
};
/// Enums whose values combine as bit flags say so in their table: `flags = true`.
template <class E>
concept FlagEnum = NamedEnum<E> && EnumNames<E>::flags;

/// The whole number `v` holds, when it fits in [min, max]; fails naming `path`.
long long WholeNumber(const json& v, long long min, long long max, LoadContext& ctx,
                      const std::string& path);
/// The number `v` holds, when it lies in [lowest, max]; fails naming `path`.
double Number(const json& v, double lowest, double max, LoadContext& ctx, const std::string& path);
/// Reads `n` floats from a list of `n` numbers; with `colour`, also "#rrggbb[aa]"
/// and [r, g, b] (alpha 1) for n = 4.
void Floats(const json& v, float* out, int n, bool colour, LoadContext& ctx,
            const std::string& path);
bool IsNull(const json& v);
/// The number of items of a list; fails naming `path` when `v` is not one.
std::size_t ListSize(const json& v, LoadContext& ctx, const std::string& path);
const json& Item(const json& v, std::size_t i);
/// The text of a reference {"ref": "id"}: false for null, fails naming `path`
/// for anything else.
bool RefText(const json& v, std::string& ref, LoadContext& ctx, const std::string& path);
struct EnumEntry {
  const char* name;
  long long value;
};
/// An enumeration value by name or by number (one of `entries`, or with
/// `flags` any combination of their bits); numbers must lie in [min, max].
long long EnumValue(const json& v, const EnumEntry* entries, std::size_t count, long long min,
                    long long max, bool flags, LoadContext& ctx, const std::string& path);

// Values read on the spot. Anything else (references, records that may hold
// them, assets) is read once every object of the file exists, in file order,
// so a later value of a field (an override) replaces an earlier one whole and
// nothing is left pointing into a list that was replaced.
template <class T>
struct ReadsNow : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>> {};
template <>
struct ReadsNow<std::string> : std::true_type {};
template <int N>
struct ReadsNow<glm::vec<N, float, glm::defaultp>> : std::true_type {};
template <class T>
struct ReadsNow<std::vector<T>> : ReadsNow<T> {};
template <class T>
struct ReadsNow<std::optional<T>> : ReadsNow<T> {};
}  // namespace detail

template <>
struct Codec<bool> {
  static void Read(const json& v, bool& out, LoadContext& ctx, const std::string& path);
};

namespace detail {
/// The whole numbers a T holds, within long long (wider only for unsigned
/// 64-bit fields; files never need those ends).
template <class T>
struct WholeRange {
  using L = std::numeric_limits<T>;
  static constexpr long long min = L::min() < std::numeric_limits<long long>::min()
                                       ? std::numeric_limits<long long>::min()
                                       : static_cast<long long>(L::min());
  static constexpr long long max =
      static_cast<unsigned long long>(L::max()) >
              static_cast<unsigned long long>(std::numeric_limits<long long>::max())
          ? std::numeric_limits<long long>::max()
          : static_cast<long long>(L::max());
};
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const json& v, T& out, LoadContext& ctx, const std::string& path) {
    out = static_cast<T>(
        detail::WholeNumber(v, detail::WholeRange<T>::min, detail::WholeRange<T>::max, ctx, path));
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const json& v, T& out, LoadContext& ctx, const std::string& path) {
    out = static_cast<T>(detail::Number(v, static_cast<double>(std::numeric_limits<T>::lowest()),
                                        static_cast<double>(std::numeric_limits<T>::max()), ctx,
                                        path));
  }
};

template <>
struct Codec<std::string> {
  static void Read(const json& v, std::string& out, LoadContext& ctx, const std::string& path);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(detail::NamedEnum<E>, "an enum read from files needs its EnumNames table");
  static void Read(const json& v, E& out, LoadContext& ctx, const std::string& path) {
    using U = std::underlying_type_t<E>;
    constexpr std::size_t n = std::size(EnumNames<E>::table);
    detail::EnumEntry entries[n];
    for (std::size_t i = 0; i < n; ++i)
      entries[i] = {EnumNames<E>::table[i].first,
                    static_cast<long long>(EnumNames<E>::table[i].second)};
    out = static_cast<E>(detail::EnumValue(v, entries, n, detail::WholeRange<U>::min,
                                           detail::WholeRange<U>::max, detail::FlagEnum<E>, ctx,
                                           path));
  }
};

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(const json& v, V& out, LoadContext& ctx, const std::string& path) {
    detail::Floats(v, &out[0], N, N == 4, ctx, path);
  }
};

template <class T>
struct Codec<Ref<T>> {
  static void Read(const json& v, Ref<T>& out, LoadContext& ctx, const std::string& path) {
    std::string ref;
    if (!detail::RefText(v, ref, ctx, path)) {
      out = nullptr;
      return;
    }
    Ref<T>* slot = &out;
    LoadContext* c = &ctx;
    ctx.Defer([slot, ref, c, path] {
      GameObject* go = c->Resolve(ref, path);
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = go;
      } else {
        T* comp = go->GetComponent<T>();
        if (!comp) c->Fail(path, "\"" + ref + "\" has no component of the type this field needs");
        *slot = comp;
      }
    });
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
    T* target = src.get();
    auto it = map.find(static_cast<const Object*>(target));
    dst = it == map.end() ? target : dynamic_cast<T*>(it->second);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const json& v, std::vector<T>& out, LoadContext& ctx, const std::string& path) {
    const std::size_t n = detail::ListSize(v, ctx, path);
    out.clear();
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      Codec<T>::Read(detail::Item(v, i), out[i], ctx, path + "/" + std::to_string(i));
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], map);
  }
  template <class U>
  static void CopyValue(U& dst, const U& src, const CloneMap& map) {
    if constexpr (requires { Codec<U>::Copy(dst, src, map); })
      Codec<U>::Copy(dst, src, map);
    else
      dst = src;
  }
};

/// A value a file may leave out: absent (or null) reads as none, so code can
/// tell "not given" from "given empty".
template <class T>
struct Codec<std::optional<T>> {
  static void Read(const json& v, std::optional<T>& out, LoadContext& ctx,
                   const std::string& path) {
    if (detail::IsNull(v)) {
      out.reset();
      return;
    }
    Codec<T>::Read(v, out.emplace(), ctx, path);
  }
  static void Copy(std::optional<T>& dst, const std::optional<T>& src, const CloneMap& map) {
    if (!src) {
      dst.reset();
      return;
    }
    if constexpr (requires(T & d, const T& s) { Codec<T>::Copy(d, s, map); })
      Codec<T>::Copy(dst.emplace(), *src, map);
    else
      dst = src;
  }
};

/// One registered component type.
struct ComponentType {
  struct Field {
    std::string name;
    std::function<void(const json&, Component&, LoadContext&, const std::string&)> read;
    std::function<void(Component&, const Component&, const CloneMap&)> copy;
  };
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<Field> fields;

  const Field* FindField(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Global();
  void Add(ComponentType type);
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ComponentType> byName_;
  std::map<std::type_index, std::string> byType_;
};

/// The builder handed to a type's registration: f("name", &Type::member).
template <class T>
class FieldList {
 public:
  explicit FieldList(ComponentType& type) : type_(type) {}
  template <class M, class B>
  FieldList& operator()(const char* name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    type_.fields.push_back(ComponentType::Field{
        name,
        [member](const json& v, Component& c, LoadContext& ctx, const std::string& path) {
          if constexpr (detail::ReadsNow<M>::value) {
            Codec<M>::Read(v, static_cast<T&>(c).*member, ctx, path);
          } else {
            T* comp = &static_cast<T&>(c);
            LoadContext* cx = &ctx;
            const json* kept = &ctx.Keep(v);
            ctx.Defer([member, comp, cx, kept, path] {
              Codec<M>::Read(*kept, comp->*member, *cx, path);
            });
          }
        },
        [member](Component& dst, const Component& src, const CloneMap& map) {
          M& d = static_cast<T&>(dst).*member;
          const M& s = static_cast<const T&>(src).*member;
          if constexpr (requires { Codec<M>::Copy(d, s, map); })
            Codec<M>::Copy(d, s, map);
          else
            d = s;
        }});
    return *this;
  }
  /// A whole-number field that accepts only `range`.
  template <class M, class B>
  FieldList& operator()(const char* name, M B::*member, Within range) {
    static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>);
    (*this)(name, member);
    type_.fields.back().read = [member, range](const json& v, Component& c, LoadContext& ctx,
                                               const std::string& path) {
      static_cast<T&>(c).*member =
          static_cast<M>(detail::WholeNumber(v, range.min, range.max, ctx, path));
    };
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class T>
struct Registration {
  template <class Describe>
  Registration(const char* name, Describe describe) {
    ComponentType type;
    type.name = name;
    type.type = typeid(T);
    type.create = []() -> std::unique_ptr<Component> { return Component::Make<T>(); };
    FieldList<T> fields(type);
    describe(fields);
    ComponentRegistry::Global().Add(std::move(type));
  }
};

}  // namespace eng

/// Registers a component type under its C++ name; the body lists its fields
/// with `f("field", &Type::field);`.
#define ENG_COMPONENT(Type, ...)                                                  \
  static const ::eng::Registration<Type> Type##Registration_(#Type, [](auto& f) { \
    (void)f;                                                                      \
    __VA_ARGS__                                                                   \
  })
