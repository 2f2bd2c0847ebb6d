/*
 * Holds the named colours and numbers of a material and builds materials from JSON.
 * MaterialLibrary::Get reads an asset file through Parse and keeps the result in a process-wide
 * cache, so later requests for the same file share one object. The codec decides which form a JSON
 * value takes: null, an asset name, a plain colour or an inline definition. Only asset names go
 * through the cache; the other forms make a new material or none.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <filesystem>

#include "engine/AssetFile.h"
#include "engine/Engine.h"

namespace eng {

Material::Material() : Material(Shader::Lit) {}

// Seeds the properties that go with the shader kind, so a file or game code only has to set what
// differs. Kinds without a case get just the base colour.
Material::Material(Shader kind, Color base) : shader(kind) {
  colors_["_BaseColor"] = base;
  switch (kind) {
    case Shader::Lit:
      colors_["_EmissionColor"] = Color(0, 0, 0, 1);
      floats_["_Smoothness"] = 0.25f;
      floats_["_Rim"] = 0.15f;
      break;
    case Shader::Sky:
      colors_["_TopColor"] = Color(0.25f, 0.55f, 0.95f, 1);
      colors_["_HorizonColor"] = Color(0.78f, 0.9f, 1.0f, 1);
      colors_["_BottomColor"] = Color(0.95f, 0.93f, 0.88f, 1);
      floats_["_Exponent"] = 1.0f;
      break;
    default:
      break;
  }
}

bool Material::HasProperty(const std::string& p) const {
  // A name counts whether it is held as a colour or as a number; the two maps are separate and may
  // both hold it.
  return colors_.count(p) || floats_.count(p);
}

Color Material::GetColor(const std::string& p) const {
  auto it = colors_.find(p);
  return it == colors_.end() ? Color(0.0f) : it->second;
}

void Material::SetColor(const std::string& p, const Color& c) {
  colors_[p] = c;
}

float Material::GetFloat(const std::string& p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& p, float value) {
  floats_[p] = value;
}

std::shared_ptr<Material> Material::Instance() const {
  auto copy = std::make_shared<Material>(*this);
  // The suffix is added only when copying a shared material, so an instance of an instance does
  // not become "Track (Instance) (Instance)".
  if (!instance_) copy->name = name + " (Instance)";
  copy->instance_ = true;
  return copy;
}

namespace {

std::map<std::string, MaterialPtr>& Cache() {
  static std::map<std::string, MaterialPtr> cache;
  return cache;
}

}  // namespace

MaterialPtr MaterialLibrary::Get(const std::string& name) {
  return Get(Engine::Current().config().assetsDir, name);
}

MaterialPtr MaterialLibrary::Get(const std::string& assetsDir, const std::string& name) {
  std::string rel = "materials/" + name + ".json";
  // Normalising makes different spellings of a folder share one cache entry:
  // "assets/./materials/Track.json" and "assets/materials/Track.json" give the same key.
  std::string file = (std::filesystem::path(assetsDir) / rel).lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::error_code ec;
  // With an error code passed in, a failed lookup counts as missing instead of throwing a
  // filesystem error.
  if (!std::filesystem::exists(file, ec)) throw AssetError(rel, "", "no such material asset");
  json v = ReadAssetJson(assetsDir, rel);  // a regular file of bounded size and depth
  LoadContext ctx(rel);
  MaterialPtr m = Parse(v, ctx, "");
  // The asset's file name wins over a "name" key inside the file.
  m->name = name;
  // Stored only after parsing succeeded, so a bad file is read again on the next request.
  cache[file] = m;
  return m;
}

void MaterialLibrary::Clear() {
  // Materials still held elsewhere stay alive through their shared pointers, but the next Get
  // loads a separate object.
  Cache().clear();
}

MaterialPtr MaterialLibrary::Parse(const json& v, LoadContext& ctx, const std::string& path) {
  if (!v.is_object()) ctx.Fail(path, "expected a material object, found " + detail::JsonKind(v));
  static const char* const keys[] = {"name",    "shader",      "colors",      "floats",
                                     "texture", "transparent", "doubleSided", "mainColor"};
  for (auto& [k, _] : v.items())
    if (std::find_if(std::begin(keys), std::end(keys),
                     [&key = k](const char* s) { return key == s; }) == std::end(keys))
      ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
  Material::Shader shader = Material::Shader::Lit;
  if (v.contains("shader"))
    Codec<Material::Shader>::Read(v["shader"], shader, ctx, path + "/shader");
  // The shader is read first because the constructor picks the defaults from it; the colours and
  // floats below then overwrite them or add to them.
  auto m = std::make_shared<Material>(shader);
  if (v.contains("name")) Codec<std::string>::Read(v["name"], m->name, ctx, path + "/name");
  if (v.contains("texture"))
    Codec<std::string>::Read(v["texture"], m->texture, ctx, path + "/texture");
  if (v.contains("transparent"))
    Codec<bool>::Read(v["transparent"], m->transparent, ctx, path + "/transparent");
  if (v.contains("doubleSided"))
    Codec<bool>::Read(v["doubleSided"], m->doubleSided, ctx, path + "/doubleSided");
  if (v.contains("mainColor"))
    Codec<std::string>::Read(v["mainColor"], m->mainColorProperty, ctx, path + "/mainColor");
  if (v.contains("colors")) {
    const json& c = v["colors"];
    if (!c.is_object()) ctx.Fail(path + "/colors", "expected an object of colours");
    for (auto& [k, value] : c.items()) {
      Color col;
      Codec<Color>::Read(value, col, ctx, path + "/colors/" + k);
      m->SetColor(k, col);
    }
  }
  if (v.contains("floats")) {
    const json& f = v["floats"];
    if (!f.is_object()) ctx.Fail(path + "/floats", "expected an object of numbers");
    for (auto& [k, value] : f.items()) {
      float x = 0;
      Codec<float>::Read(value, x, ctx, path + "/floats/" + k);
      m->SetFloat(k, x);
    }
  }
  // With "mainColor" set to "_DemonMainColor" but no such property given, that property takes the
  // value of "_BaseColor", so color() finds something to return.
  if (!m->HasProperty(m->mainColorProperty))
    m->SetColor(m->mainColorProperty, m->GetColor("_BaseColor"));
  return m;
}

void Codec<MaterialPtr>::Read(const json& v, MaterialPtr& out, LoadContext& ctx,
                              const std::string& path) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  // A leading '#' marks a colour, so "Track" is looked up as an asset while "#ff0000" falls
  // through to the colour branch.
  if (v.is_string() && v.get<std::string>().rfind('#', 0) != 0) {
    try {
      out = MaterialLibrary::Get(v.get<std::string>());
    } catch (const AssetError& e) {
      // Reports the failure at the place that named the material, keeping the asset's own message
      // as the detail.
      ctx.Fail(path, "material \"" + v.get<std::string>() + "\": " + e.what());
    }
    return;
  }
  if (v.is_string() || v.is_array()) {
    Color c;
    Codec<Color>::Read(v, c, ctx, path);
    out = std::make_shared<Material>(Material::Shader::Lit, c);
    return;
  }
  out = MaterialLibrary::Parse(v, ctx, path);
}

}  // namespace eng
