/*
 * Checks how materials get from JSON to renderers, who shares them, and which RenderSettings
 * apply. Scenes name material assets or define materials inline, and Boot loads them, so asset
 * files have to be written before it. Renderers start out sharing what MaterialLibrary holds;
 * calling materials() gives a renderer its own copies, which a clone then copies again. The
 * material tests clear the library first, because it is reached through static calls and not
 * through the test world.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Color;
using eng::Material;
using eng::MeshRenderer;

// Both renderers name the same two assets, so a change that leaks from one to the other shows up.
const char* kTwoPlatforms = R"({"objects": [
  {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Base", "Stripe"]}]},
  {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Base", "Stripe"]}]}]})";

// Call this before Boot, which resolves the names Base and Stripe used in the scene.
void WriteMaterials(test::TestWorld& w) {
  w.WriteAsset("materials/Base.json", R"({"shader": "Lit", "colors": {"_BaseColor": "#ffffff"}})");
  w.WriteAsset(
      "materials/Stripe.json",
      R"({"shader": "Lit", "colors": {"_BaseColor": "#ff0000", "_EmissionColor": [0, 0, 0.5, 1]},
                   "floats": {"_Smoothness": 0.8}})");
}

// Searches the current engine, so a world must be booted. Returns null when no renderer has the
// name.
MeshRenderer* Find(const char* name) {
  for (auto* r : eng::Engine::Current().FindObjectsOfType<MeshRenderer>())
    if (r->name() == name) return r;
  return nullptr;
}

TEST(MaterialTest, AssetsAreSharedAndMaterialsAreEachRenderersOwnCopies) {
  // Otherwise a Stripe loaded by an earlier test could be returned in place of this test's file.
  eng::MaterialLibrary::Clear();
  test::TestWorld w({kTwoPlatforms});
  WriteMaterials(w);
  w.Boot();
  MeshRenderer* a = Find("A");
  MeshRenderer* b = Find("B");
  ASSERT_TRUE(a && b);
  eng::MaterialPtr stripe = eng::MaterialLibrary::Get("Stripe");
  // Compares pointers: both renderers hold the very object the library returns, not an equal one.
  EXPECT_EQ(a->sharedMaterials[1], stripe);
  EXPECT_EQ(b->sharedMaterials[1], stripe);
  EXPECT_EQ(stripe->name, "Stripe");
  EXPECT_FLOAT_EQ(stripe->GetFloat("_Smoothness"), 0.8f);
  EXPECT_EQ(stripe->GetColor("_EmissionColor"), Color(0, 0, 0.5f, 1));

  // Recolouring A's second material touches nothing else.
  const auto& mats = a->materials();
  ASSERT_EQ(mats.size(), 2u);
  mats[1]->SetColor("_BaseColor", Color(0, 1, 0, 1));
  EXPECT_EQ(a->materials()[1].get(), mats[1].get()) << "a second call must not copy again";
  EXPECT_NE(mats[1], stripe);
  EXPECT_TRUE(mats[1]->isInstance());
  EXPECT_EQ(mats[1]->name, "Stripe (Instance)");
  EXPECT_EQ(mats[1]->GetFloat("_Smoothness"), 0.8f) << "a copy keeps every property";
  // The asset is still red, so B, which shares it, is too.
  EXPECT_EQ(stripe->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(b->sharedMaterials[1]->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(a->sharedMaterials[1]->color(), Color(0, 1, 0, 1))
      << "shared now reads the renderer's copy";

  // A material given to the renderer later is copied on the next call too.
  a->sharedMaterials.push_back(stripe);
  // Copying is decided for each slot: the new third slot holds the plain asset and gets a copy,
  // while the second is already a copy and keeps its pointer.
  EXPECT_NE(a->materials()[2], stripe);
  EXPECT_EQ(a->materials()[1].get(), mats[1].get());
}

TEST(MaterialTest, ClonesGetTheirOwnCopiesOfPerRendererMaterials) {
  eng::MaterialLibrary::Clear();
  test::TestWorld w({kTwoPlatforms});
  WriteMaterials(w);
  w.Boot();
  MeshRenderer* a = Find("A");
  // The call copies every slot, although only the second is recoloured. Without a property name,
  // SetColor changes the material's main colour.
  a->materials()[1]->SetColor(Color(0, 0, 1, 1));
  eng::GameObject* copy = w.engine().Instantiate(a->gameObject());
  auto* c = copy->GetComponent<MeshRenderer>();
  // Slot 0 differs as well: it was never recoloured, but it is already A's own copy, and a clone
  // must not share that.
  EXPECT_NE(c->sharedMaterials[0], a->sharedMaterials[0]);
  EXPECT_NE(c->sharedMaterials[1], a->sharedMaterials[1]);
  EXPECT_EQ(c->sharedMaterials[1]->color(), Color(0, 0, 1, 1));
  // The clone took the blue as it was when cloned; turning A yellow afterwards must not reach it.
  a->materials()[1]->SetColor(Color(1, 1, 0, 1));
  EXPECT_EQ(c->sharedMaterials[1]->color(), Color(0, 0, 1, 1));
  // Meshes, unlike per-renderer materials, stay shared between original and clone.
  EXPECT_EQ(c->mesh, a->mesh);
  // A clone of an untouched renderer shares its assets.
  auto* d = w.engine().Instantiate(Find("B")->gameObject())->GetComponent<MeshRenderer>();
  EXPECT_EQ(d->sharedMaterials[0], eng::MaterialLibrary::Get("Base"));
  EXPECT_EQ(d->sharedMaterials[1], eng::MaterialLibrary::Get("Stripe"));
}

// Covers the forms a list entry may take: an object, a hex string, and an array of numbers. A bare
// colour stands for a Lit material of that colour.
TEST(MaterialTest, InlineDefinitionsColoursAndTheMainColourProperty) {
  eng::MaterialLibrary::Clear();
  test::TestWorld w(
      {R"({"objects": [{"name": "Demon", "components": [{"type": "MeshRenderer", "mesh": "Capsule",
      "materials": [{"shader": "Lit", "mainColor": "_DemonMainColor", "colors": {"_DemonMainColor": "#00ff00"}},
                    "#0000ff", [1, 0.5, 0], {"shader": "Unlit", "texture": "star", "transparent": true}]}]}]})"});
  w.Boot();
  MeshRenderer* r = Find("Demon");
  ASSERT_EQ(r->sharedMaterials.size(), 4u);
  Material& demon = *r->sharedMaterials[0];
  // mainColor names the property that color() and the one-argument SetColor work on, here
  // _DemonMainColor: "#00ff00" reads back as (0, 1, 0, 1), and the red set next appears under that
  // name.
  EXPECT_EQ(demon.color(), Color(0, 1, 0, 1));
  demon.SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(demon.GetColor("_DemonMainColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(r->sharedMaterials[1]->shader, Material::Shader::Lit);
  EXPECT_EQ(r->sharedMaterials[1]->color(), Color(0, 0, 1, 1));
  // Three numbers are enough; alpha is then 1.
  EXPECT_EQ(r->sharedMaterials[2]->color(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(r->sharedMaterials[3]->shader, Material::Shader::Unlit);
  EXPECT_EQ(r->sharedMaterials[3]->texture, "star");
  EXPECT_TRUE(r->sharedMaterials[3]->transparent);
  // Unknown properties read as clear black and can be added.
  EXPECT_FALSE(demon.HasProperty("_Glow"));
  EXPECT_EQ(demon.GetColor("_Glow"), Color(0.0f));
  EXPECT_FLOAT_EQ(demon.GetFloat("_Glow"), 0.0f);
  // Setting a float is enough to make the property exist.
  demon.SetFloat("_Glow", 2);
  EXPECT_TRUE(demon.HasProperty("_Glow"));
}

TEST(MaterialTest, BadMaterialsAreAssetErrorsThatNameTheirPlace) {
  // expect is a part of the error text: the path of the faulty value inside the scene's JSON, or
  // the asset's file name when the fault lies in a material file.
  struct Case {
    const char* materials;
    const char* asset;  // materials/Bad.json, if any
    const char* expect;
  } cases[] = {
      {R"(["Missing"])", nullptr, "/objects/0/components/0/materials/0"},
      {R"([{"shader": "Glass"}])", nullptr, "/objects/0/components/0/materials/0/shader"},
      {R"([{"colours": {}}])", nullptr, "/objects/0/components/0/materials/0/colours"},
      {R"([{"colors": {"_BaseColor": "red"}}])", nullptr,
       "/objects/0/components/0/materials/0/colors/_BaseColor"},
      {R"(["#12"])", nullptr, "/objects/0/components/0/materials/0"},
      {R"(["Bad"])", R"({"shader": "Lit", "floats": {"_Smoothness": "high"}})",
       "materials/Bad.json"},
  };
  for (const Case& c : cases) {
    eng::MaterialLibrary::Clear();
    // Each case's list is spliced into the same scene with one object and one component, which is
    // why the expected paths share their beginning.
    std::string scene =
        std::string(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer",
        "mesh": "Box", "materials": )") +
        c.materials + "}]}]}";
    test::TestWorld w({scene});
    if (c.asset) w.WriteAsset("materials/Bad.json", c.asset);
    try {
      w.Boot();
      // Reached only if Boot did not throw. It records a failure and lets the remaining cases run.
      ADD_FAILURE() << c.materials << " was accepted";
    } catch (const eng::AssetError& e) {
      // Only AssetError is caught, so an error of another type fails the test too.
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos)
          << c.materials << ": " << e.what();
    }
  }
}

TEST(MaterialTest, TheActiveScenesRenderSettingsWin) {
  test::TestWorld w(
      {R"({"objects": [{"name": "Boot", "components": [{"type": "RenderSettings", "fog": true,
                        "fogColor": "#ff0000"}]}]})",
       R"({"objects": [{"name": "Level", "components": [{"type": "RenderSettings"}]}]})"});
  w.Boot();
  // Loading a second scene does not make it active: after one frame the settings still come from
  // Boot, with its red fog.
  w.engine().scenes.LoadSceneAsync(1);
  w.Frames(1);
  ASSERT_NE(eng::RenderSettings::Active(), nullptr);
  EXPECT_EQ(eng::RenderSettings::Active()->name(), "Boot");
  EXPECT_EQ(eng::RenderSettings::Active()->fogColor, Color(1, 0, 0, 1));
  w.engine().scenes.SetActiveScene(w.engine().scenes.GetSceneByBuildIndex(1));
  EXPECT_EQ(eng::RenderSettings::Active()->name(), "Level");
  // With the active scene's settings disabled, those of the other loaded scene apply again.
  eng::RenderSettings::Active()->SetEnabled(false);
  EXPECT_EQ(eng::RenderSettings::Active()->name(), "Boot");
}

}  // namespace
