#pragma once
// Materials: how a surface is drawn. A material has a shader kind and named
// colour and number properties. Game code reads and writes properties by name
// ("_BaseColor", "_DemonMainColor", "_EmissionColor", any name); the shaders
// read these:
//   Lit / Unlit   main colour (the property named by mainColorProperty,
//                 "_BaseColor" unless the asset says otherwise), "_EmissionColor"
//                 (added light), "_Smoothness" (highlight, 0..1), "_Rim" (edge
//                 light, 0..1); Unlit and the particle kinds use `texture` too.
//   Sky           "_TopColor", "_HorizonColor", "_BottomColor", "_Exponent".
//
// Material assets live in assets/materials/NAME.json and are shared by every
// renderer that names them; a renderer's materials() are its own copies.
//   {"shader": "Lit", "colors": {"_BaseColor": "#ff5a36"}, "floats": {"_Smoothness": 0.4}}
//   {"shader": "Sky", "colors": {"_TopColor": "#3a7bd5", "_HorizonColor": "#bfe6ff",
//                                "_BottomColor": "#f4f1e8"}}
// Other keys: "mainColor" (the property used as the main colour), "texture"
// (a sprite name), "transparent" (alpha blending, drawn after solid things),
// "doubleSided" (no back-face culling).
// Where a material is expected, a file may give an asset name ("Track"), an
// inline definition (an object as above) or just a colour ("#ff0000" or
// [1, 0, 0, 1]), which makes a Lit material of that colour.

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Registry.h"

namespace eng {

class Material {
 public:
  enum class Shader { Lit, Unlit, Sky, ParticleAdditive, ParticleAlpha, UI };

  Material();
  explicit Material(Shader shader, Color base = Color(1.0f));

  std::string name;
  Shader shader = Shader::Lit;
  std::string mainColorProperty = "_BaseColor";
  std::string texture;  ///< sprite name ("" = plain)
  bool transparent = false;
  bool doubleSided = false;

  /// The main colour (Unity-style `material.color`).
  Color color() const { return GetColor(mainColorProperty); }
  void SetColor(const Color& c) { SetColor(mainColorProperty, c); }

  bool HasProperty(const std::string& property) const;
  /// A colour property; (0, 0, 0, 0) when the material has none by that name.
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, const Color& c);
  /// A number property; 0 when the material has none by that name.
  float GetFloat(const std::string& property) const;
  void SetFloat(const std::string& property, float value);

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

  /// A copy that belongs to one renderer ("NAME (Instance)").
  std::shared_ptr<Material> Instance() const;
  bool isInstance() const { return instance_; }

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  bool instance_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

/// The material assets of the running engine's assets folder.
class MaterialLibrary {
 public:
  /// The shared asset assets/materials/NAME.json; loaded once, then cached.
  /// Throws AssetError naming the file when it is missing or bad.
  static MaterialPtr Get(const std::string& name);
  /// Same, from an explicit assets folder.
  static MaterialPtr Get(const std::string& assetsDir, const std::string& name);
  /// Reads a material definition (an object) into a new material.
  static MaterialPtr Parse(const json& v, LoadContext& ctx, const std::string& path);
  /// Forgets every cached asset.
  static void Clear();
};

template <>
struct EnumNames<Material::Shader> {
  static constexpr std::pair<const char*, Material::Shader> table[] = {
      {"Lit", Material::Shader::Lit},
      {"Unlit", Material::Shader::Unlit},
      {"Sky", Material::Shader::Sky},
      {"ParticleAdditive", Material::Shader::ParticleAdditive},
      {"ParticleAlpha", Material::Shader::ParticleAlpha},
      {"UI", Material::Shader::UI}};
};

/// A material in a file: an asset name, an inline definition or a colour.
template <>
struct Codec<MaterialPtr> {
  static void Read(const json& v, MaterialPtr& out, LoadContext& ctx, const std::string& path);
  /// Clones share the assets, but get their own copies of per-renderer materials.
  static void Copy(MaterialPtr& dst, const MaterialPtr& src, const CloneMap&) {
    dst = src && src->isInstance() ? src->Instance() : src;
  }
};

}  // namespace eng
