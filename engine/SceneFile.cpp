/*
 * Turns JSON scene and prefab files into game objects with components. Build reads a file, lets a
 * Builder create the object tree recursively, and then runs the work deferred in the LoadContext;
 * callers wake the roots only after that has succeeded. Each prefab is built with a LoadContext of
 * its own, and the instance's values and overrides are laid over the result. Errors carry the path
 * of the offending JSON element and leave as exceptions, upon which Build discards what it had
 * added to the scene.
 */
#include "engine/SceneFile.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/AssetFile.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace eng {

namespace {

// Callers look up keys in the result straight away, so a file whose top level is a list or a plain
// value is rejected here.
json ReadJson(const std::string& assetsDir, const std::string& file) {
  json doc = ReadAssetJson(assetsDir, file);
  if (!doc.is_object()) throw AssetError(file, "", "expected a JSON object");
  return doc;
}

// Builds the objects of one top-level file, including the prefabs nested in it. The code after a
// ctx.Fail call relies on that call not returning: pointers and JSON kinds checked just before are
// used without a second test.
class Builder {
 public:
  Builder(std::string assetsDir, Scene& scene) : assetsDir_(std::move(assetsDir)), scene_(scene) {}

  // Creates one object and, by recursion, its children. The path grows with each level, so the
  // second child of the first root is reported as "/objects/0/children/1".
  GameObject* Object(const json& o, LoadContext& ctx, const std::string& path, Transform* parent) {
    if (!o.is_object()) ctx.Fail(path, "expected an object, found " + detail::JsonKind(o));
    // An instance accepts other keys than a plain object (overrides, but no components or
    // children), so it branches off before the key check.
    if (o.contains("prefab")) return PrefabInstance(o, ctx, path, parent);
    static const std::set<std::string> keys{
        "name", "id", "tag", "active", "position", "rotation", "scale", "components", "children"};
    for (auto& [k, _] : o.items())
      if (!keys.count(k)) ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
    GameObject* go = GameObject::Create("GameObject", &scene_);
    made_.push_back(go);
    if (parent) go->transform().SetParent(parent, false);
    Common(o, *go, ctx, path);
    if (o.contains("components")) {
      const json& list = o["components"];
      if (!list.is_array())
        ctx.Fail(path + "/components", "expected a list, found " + detail::JsonKind(list));
      for (std::size_t i = 0; i < list.size(); ++i)
        Component(list[i], *go, ctx, path + "/components/" + std::to_string(i));
    }
    if (o.contains("children")) {
      const json& list = o["children"];
      if (!list.is_array())
        ctx.Fail(path + "/children", "expected a list, found " + detail::JsonKind(list));
      for (std::size_t i = 0; i < list.size(); ++i)
        Object(list[i], ctx, path + "/children/" + std::to_string(i), &go->transform());
    }
    return go;
  }

  const std::vector<GameObject*>& made() const { return made_; }

 private:
  template <class T>
  void Read(const json& v, T& out, LoadContext& ctx, const std::string& path) {
    Codec<T>::Read(v, out, ctx, path);
  }

  // name, id, tag, active and the local pose; shared by objects and prefab instances.
  void Common(const json& o, GameObject& go, LoadContext& ctx, const std::string& path) {
    // Keys that are absent leave the object's present value alone. For a prefab instance that
    // value came from the prefab: if its root has scale 2 and the instance gives only a position,
    // the scale stays 2.
    if (o.contains("name")) Read(o["name"], go.name, ctx, path + "/name");
    if (o.contains("tag")) Read(o["tag"], go.tag, ctx, path + "/tag");
    if (o.contains("id")) {
      std::string id;
      Read(o["id"], id, ctx, path + "/id");
      ctx.AddId(id, &go, path + "/id");
    }
    if (o.contains("active")) {
      bool active = true;
      Read(o["active"], active, ctx, path + "/active");
      Engine::SetActiveSelfQuietly(go, active);
    }
    Transform& t = go.transform();
    if (o.contains("position")) {
      glm::vec3 p;
      Read(o["position"], p, ctx, path + "/position");
      t.SetLocalPosition(p);
    }
    if (o.contains("rotation")) {
      glm::vec3 e;
      Read(o["rotation"], e, ctx, path + "/rotation");
      t.SetLocalEulerAngles(e);
    }
    if (o.contains("scale")) {
      glm::vec3 s;
      Read(o["scale"], s, ctx, path + "/scale");
      t.SetLocalScale(s);
    }
  }

  void Component(const json& c, GameObject& go, LoadContext& ctx, const std::string& path) {
    if (!c.is_object()) ctx.Fail(path, "expected an object, found " + detail::JsonKind(c));
    if (!c.contains("type") || !c["type"].is_string())
      ctx.Fail(path + "/type", "every component needs a \"type\"");
    std::string typeName = c["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) ctx.Fail(path + "/type", "unknown component type \"" + typeName + "\"");
    eng::Component* comp = go.Attach(type->create(), false);
    // The "type" key has already been used to pick the component, and would otherwise be looked up
    // as a field.
    Fields(c, *type, *comp, ctx, path, {"type"});
  }

  void Fields(const json& c, const ComponentType& type, eng::Component& comp, LoadContext& ctx,
              const std::string& path, const std::set<std::string>& skip) {
    for (auto& [key, value] : c.items()) {
      if (skip.count(key)) continue;
      std::string at = path + "/" + key;
      // "enabled" is handled for every component type here, so it never reaches the type's own
      // field table.
      if (key == "enabled") {
        bool on = true;
        Read(value, on, ctx, at);
        comp.SetEnabled(on);
        continue;
      }
      const ComponentType::Field* f = type.FindField(key);
      if (!f) ctx.Fail(at, "\"" + type.name + "\" has no field \"" + key + "\"");
      f->read(value, comp, ctx, at);
    }
  }

  GameObject* PrefabInstance(const json& o, LoadContext& ctx, const std::string& path,
                             Transform* parent) {
    static const std::set<std::string> keys{"prefab",   "name",     "id",    "tag",      "active",
                                            "position", "rotation", "scale", "overrides"};
    for (auto& [k, _] : o.items())
      if (!keys.count(k)) ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
    std::string file;
    Read(o["prefab"], file, ctx, path + "/prefab");
    // Counts the prefabs being built inside one another: 16 levels pass and the 17th fails, which
    // ends the recursion of a prefab that contains itself. The count goes down again once a prefab
    // is built, so siblings do not add up.
    if (++depth_ > 16)
      ctx.Fail(path + "/prefab", "prefabs nest too deep (a prefab that contains itself?)");
    GameObject* root = Prefab(file, parent, ctx, path + "/prefab");
    --depth_;
    // Runs after the prefab is complete, so the instance's values replace those of the prefab's
    // root. An id given here is registered in the surrounding file's context, not in the prefab's.
    Common(o, *root, ctx, path);
    if (o.contains("overrides")) {
      const json& list = o["overrides"];
      if (!list.is_array())
        ctx.Fail(path + "/overrides", "expected a list, found " + detail::JsonKind(list));
      // Overrides are applied in list order, on top of the values set by Common.
      for (std::size_t i = 0; i < list.size(); ++i)
        Override(list[i], *root, ctx, path + "/overrides/" + std::to_string(i));
    }
    return root;
  }

  GameObject* Prefab(const std::string& file, Transform* parent, LoadContext& outer,
                     const std::string& at) {
    json doc;
    try {
      // Only reading the file is wrapped: a prefab that can't be read is reported at the place
      // that names it, while errors found later inside the prefab name the prefab file itself.
      doc = ReadJson(assetsDir_, file);
    } catch (const AssetError& e) {
      outer.Fail(at, std::string("prefab ") + e.what());
    }
    if (!doc.contains("object")) throw AssetError(file, "", "a prefab file needs an \"object\"");
    for (auto& [k, _] : doc.items())
      if (k != "object") throw AssetError(file, "/" + k, "unknown key \"" + k + "\"");
    // The prefab's ids and references are its own.
    auto inner = std::make_unique<LoadContext>(file);
    GameObject* root = Object(doc["object"], *inner, "/object", parent);
    // The prefab's deferred work has to finish while its context still exists, and before the
    // instance's values and overrides are applied.
    inner->RunDeferred();
    return root;
  }

  // Changes one object of a built prefab. Without a path the target is the prefab's root; an entry
  // can switch the object's active state, set fields of one component, or both.
  void Override(const json& ov, GameObject& root, LoadContext& ctx, const std::string& path) {
    if (!ov.is_object()) ctx.Fail(path, "expected an object, found " + detail::JsonKind(ov));
    for (auto& [k, _] : ov.items())
      if (k != "path" && k != "type" && k != "fields" && k != "active")
        ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
    std::string sub;
    if (ov.contains("path")) Read(ov["path"], sub, ctx, path + "/path");
    GameObject* target = &root;
    if (!sub.empty()) {
      Transform* t = root.transform().Find(sub);
      if (!t) ctx.Fail(path + "/path", "the prefab has no child \"" + sub + "\"");
      target = &t->gameObject();
    }
    if (ov.contains("active")) {
      bool active = true;
      Read(ov["active"], active, ctx, path + "/active");
      Engine::SetActiveSelfQuietly(*target, active);
    }
    // Fields belong to a component, so an entry without a type has nothing more to apply.
    if (!ov.contains("type")) return;
    std::string typeName;
    Read(ov["type"], typeName, ctx, path + "/type");
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) ctx.Fail(path + "/type", "unknown component type \"" + typeName + "\"");
    eng::Component* comp = nullptr;
    for (auto& c : target->components()) {
      const eng::Component& candidate = *c;
      // Compares the exact dynamic type, so a component of a derived class does not match. If the
      // object has several of this type, the last one is taken.
      if (std::type_index(typeid(candidate)) == type->type) comp = c.get();
    }
    if (!comp) ctx.Fail(path + "/type", "\"" + target->name + "\" has no " + typeName);
    if (ov.contains("fields")) {
      if (!ov["fields"].is_object()) ctx.Fail(path + "/fields", "expected an object");
      Fields(ov["fields"], *type, *comp, ctx, path + "/fields", {});
    }
  }

  std::string assetsDir_;
  Scene& scene_;
  std::vector<GameObject*> made_;
  // Number of prefabs currently being built inside one another.
  int depth_ = 0;
};

}  // namespace

namespace {

// Builds a file's objects into `scene` without waking them; a failure leaves
// the scene as it was.
std::vector<GameObject*> Build(const std::string& assetsDir, const std::string& file,
                               Scene& scene) {
  // Reading comes before the try block, since nothing has been added to the scene yet that would
  // need discarding.
  json doc = ReadJson(assetsDir, file);
  LoadContext ctx(file);
  // Marks where the new objects begin: in a scene that already holds 12 objects keep is 12, and a
  // failure discards only what was added after those.
  const std::size_t keep = static_cast<std::size_t>(scene.objectCount());
  Builder b(assetsDir, scene);
  std::vector<GameObject*> roots;
  try {
    if (doc.contains("object")) {
      // A prefab file is built through a made-up instance that names it, so it goes through the
      // same checks as a nested prefab and counts as the first nesting level. The file is read a
      // second time on the way.
      roots.push_back(b.Object(json{{"prefab", file}}, ctx, "", nullptr));
    } else {
      for (auto& [k, _] : doc.items())
        if (k != "objects") ctx.Fail("/" + k, "unknown key \"" + k + "\"");
      if (doc.contains("objects")) {
        const json& list = doc["objects"];
        if (!list.is_array())
          ctx.Fail("/objects", "expected a list, found " + detail::JsonKind(list));
        for (std::size_t i = 0; i < list.size(); ++i)
          roots.push_back(b.Object(list[i], ctx, "/objects/" + std::to_string(i), nullptr));
      }
    }
    // Waits until all roots are built, so deferred work can count on every object and id of the
    // file being there.
    ctx.RunDeferred();
  } catch (...) {
    Engine::Current().Discard(scene, keep);
    throw;
  }
  return roots;
}

}  // namespace

// Build returns only when the whole file has succeeded, so no object wakes while others are still
// unbuilt, and a failing file wakes none.
void LoadSceneFile(const std::string& assetsDir, const std::string& file, Scene& scene) {
  for (GameObject* r : Build(assetsDir, file, scene)) Engine::Current().Wake(*r);
}

GameObject* InstantiatePrefab(const std::string& assetsDir, const std::string& file, Scene& scene) {
  // A prefab file yields exactly one root, which front() picks out.
  GameObject* root = Build(assetsDir, file, scene).front();
  Engine::Current().Wake(*root);
  return root;
}

// Does a full trial build in a scratch scene and wakes nothing. An AssetError becomes the returned
// message; other exceptions pass on to the caller.
std::string CheckAssetFile(const std::string& assetsDir, const std::string& file) {
  Scene scratch("check", file, -1);
  try {
    Build(assetsDir, file, scratch);
  } catch (const AssetError& e) {
    return e.what();
  }
  // Reached only after a successful build; on failure Build has already discarded its objects.
  Engine::Current().Discard(scratch, 0);
  return "";
}

}  // namespace eng
