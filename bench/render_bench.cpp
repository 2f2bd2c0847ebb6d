// Frame time of the renderer on a runner-like level of about 200 primitives,
// drawn offscreen at 720x1280 (on Mesa's software rasteriser where there is no
// GPU). The level's goal is under 8 ms a frame.
//
// RUNNER_SHOT_DIR=dir leaves the drawn frame there as render_bench.png.

#include <benchmark/benchmark.h>
#include "bench/support/OffscreenWindow.h"
#include "bench/support/RenderCounters.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiPass.h"

namespace {

using nlohmann::json;

// Writes a made-up level as scene JSON, boots an engine on it and times drawing its still frame.
// Small helpers build the JSON for objects, mesh renderers and materials; the level builder nests
// their results and returns the text. The benchmark saves that text in a temporary folder, because
// the engine is given its scenes as file paths. Game time is not advanced between draws, so the
// samples measure the same picture.
json Obj(const std::string& name, glm::vec3 pos, glm::vec3 rot, json components,
         json children = json::array()) {
  return {{"name", name},
          {"position", {pos.x, pos.y, pos.z}},
          {"rotation", {rot.x, rot.y, rot.z}},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

// Returns an array holding one component, ready to pass to Obj as its component list. The
// materials are an array too, because a mesh part can choose its material by slot.
json Renderer(json mesh, json materials, bool shadows = true) {
  return json::array({{{"type", "MeshRenderer"},
                       {"mesh", mesh},
                       {"materials", materials},
                       {"castShadows", shadows}}});
}

// Covers the common material: black emission adds no glow, so only objects meant to shine pass
// their own colour.
json Lit(const char* color, float smooth = 0.3f, const char* emission = "#000000") {
  return {{"shader", "Lit"},
          {"colors", {{"_BaseColor", color}, {"_EmissionColor", emission}}},
          {"floats", {{"_Smoothness", smooth}}}};
}

/// A level: track segments with rails, hazards, pick-ups, portals and enemies.
std::string LevelScene() {
  json objects = json::array();
  // The brace depth matters: nlohmann::json reads a list of pairs that start with a string as an
  // object, and the extra outer pair of braces makes it an array of one component.
  objects.push_back(Obj("Camera", {0, 9, -9}, {32, 0, 0},
                        {{{"type", "Camera"}, {"fieldOfView", 60}, {"farClipPlane", 400}}}));
  // Obj has no tag argument, so the tag is added afterwards. This must directly follow the
  // camera's push_back, since back() is whatever was added last.
  objects.back()["tag"] = "MainCamera";
  objects.push_back(
      Obj("Sun", {0, 10, 0}, {50, -35, 0}, {{{"type", "Light"}, {"shadowDistance", 70}}}));
  // The fog has the same colour as the sky's horizon, so the far track fades into it. The last
  // segment, at z = 234, lies beyond the fog's end distance of 150 from the camera.
  objects.push_back(Obj(
      "Settings", {0, 0, 0}, {0, 0, 0},
      {{{"type", "RenderSettings"},
        {"fog", true},
        {"fogColor", "#cfe8ff"},
        {"fogStartDistance", 40},
        {"fogEndDistance", 150},
        {"skybox",
         {{"shader", "Sky"},
          {"colors",
           {{"_TopColor", "#4a8df0"}, {"_HorizonColor", "#cfe8ff"}, {"_BottomColor", "#f6efe0"}}},
          {"floats", {{"_Exponent", 0.7}}}}}}}));
  const char* tiles[] = {"#ffd166", "#ef476f", "#06d6a0", "#118ab2"};
  // The 40 turns give 40 segments of two parts, 40 rails, 20 saws, 14 power-ups, 14 portals, 10
  // demons of three meshes and 8 cones. With the runner and the ground that makes 208 primitives;
  // changing a modulus changes the load being measured.
  for (int i = 0; i < 40; ++i) {
    float z = static_cast<float>(i) * 6.0f;
    // Two parts in one mesh. The base's top is at 0.3 and the tile spans 0.28 to 0.36, so the tile
    // sinks in slightly and shows 0.06 above it. Slot 1 gives the tile the second material below,
    // whose colour repeats after four segments.
    json parts =
        json::array({{{"primitive", "RoundedBox"}, {"size", {4.2, 0.6, 5.9}}, {"radius", 0.15}},
                     {{"primitive", "Box"},
                      {"size", {3.6, 0.08, 5.3}},
                      {"position", {0, 0.32, 0}},
                      {"slot", 1}}});
    objects.push_back(Obj("Segment", {0, -0.3f, z}, {0, 0, 0},
                          Renderer({{"primitive", "Compound"}, {"parts", parts}},
                                   json::array({Lit("#f2f2f7"), Lit(tiles[i % 4], 0.5f)}))));
    // The quarter turn about x lays the cylinder along the track, and its height of 6 equals the
    // segment spacing, so the rails meet end to end.
    objects.push_back(
        Obj("Rail", {-2.3f, 0.2f, z}, {90, 0, 0},
            Renderer({{"primitive", "Cylinder"}, {"radius", 0.12}, {"height", 6}, {"segments", 12}},
                     json::array({Lit("#8d99ae", 0.7f)}))));
    if (i % 2 == 0) {
      // On even i the lane i % 3 - 1 runs -1, 1, 0 and repeats, which spreads the saws over three
      // lanes.
      objects.push_back(Obj(
          "Saw", {static_cast<float>(i % 3) - 1.0f, 0.6f, z + 2}, {0, 0, 90},
          Renderer({{"primitive", "Cylinder"}, {"radius", 0.8}, {"height", 0.12}, {"segments", 20}},
                   json::array({Lit("#d9d9e0", 0.9f)}))));
    }
    if (i % 3 == 0) {
      objects.push_back(Obj("PowerUp", {static_cast<float>((i * 7) % 3) - 1.0f, 0.9f, z - 1},
                            {0, 0, 0},
                            Renderer({{"primitive", "Sphere"}, {"radius", 0.35}},
                                     json::array({Lit("#ff7b00", 0.6f, "#662200")}))));
      objects.push_back(Obj("Portal", {0, 1.6f, z + 3}, {90, 0, 0},
                            Renderer({{"primitive", "Torus"},
                                      {"radius", 1.6},
                                      {"tube", 0.15},
                                      {"segments", 24},
                                      {"rings", 8}},
                                     json::array({Lit("#7b2ff7", 0.5f, "#2a0060")}))));
    }
    if (i % 4 == 1) {
      // Spelled out instead of using Lit, which always writes _BaseColor: here mainColor names a
      // different colour entry, and the two names must match.
      json body = Renderer({{"primitive", "Capsule"}, {"radius", 0.35}, {"height", 1.2}},
                           json::array({{{"shader", "Lit"},
                                         {"mainColor", "_DemonMainColor"},
                                         {"colors", {{"_DemonMainColor", "#3fa34d"}}}}}));
      // The eyes are children, so their positions are relative to the body. They use coarser
      // spheres and cast no shadows.
      json eyes = json::array(
          {Obj("EyeL", {-0.15f, 0.3f, -0.3f}, {0, 0, 0},
               Renderer({{"primitive", "Sphere"}, {"radius", 0.09}, {"segments", 10}, {"rings", 6}},
                        json::array({Lit("#ffffff")}), false)),
           Obj("EyeR", {0.15f, 0.3f, -0.3f}, {0, 0, 0},
               Renderer({{"primitive", "Sphere"}, {"radius", 0.09}, {"segments", 10}, {"rings", 6}},
                        json::array({Lit("#ffffff")}), false))});
      objects.push_back(Obj("Demon", {1.0f, 0.6f, z + 1}, {0, 180, 0}, body, eyes));
    }
    if (i % 5 == 2) {
      objects.push_back(Obj("Cone", {-1.3f, 0.5f, z}, {0, 0, 0},
                            Renderer({{"primitive", "Cone"}, {"radius", 0.4}, {"height", 1}},
                                     json::array({Lit("#ff9f1c")}))));
    }
  }
  objects.push_back(Obj("Runner", {0, 0.9f, 4}, {0, 0, 0},
                        Renderer({{"primitive", "Capsule"}, {"radius", 0.4}, {"height", 1.6}},
                                 json::array({Lit("#2b59c3", 0.5f)}))));
  // Centred at z = 120 and 400 long, the plane reaches from -80 to 320 and so lies under the whole
  // track.
  objects.push_back(Obj("Ground", {0, -3, 120}, {0, 0, 0},
                        Renderer({{"primitive", "Plane"}, {"size", {400, 400}}},
                                 json::array({Lit("#9ad0a4", 0.0f)}), false)));
  // Anchors at opposite corners with a zero sizeDelta stretch the root over the whole screen,
  // which gives the images below a full-size parent.
  json ui = {{"name", "Hud"},
             {"components", json::array({{{"type", "RectTransform"},
                                          {"anchorMin", {0, 0}},
                                          {"anchorMax", {1, 1}},
                                          {"sizeDelta", {0, 0}}}})},
             {"children", json::array()}};
  // Images hang from the top centre of the parent, so a negative y moves them down. A negative
  // fill means a plain image; 0 or more marks it as filled, so 0 still counts as a fill amount.
  auto image = [](const char* sprite, glm::vec2 pos, glm::vec2 size, const char* color,
                  float fill = -1) {
    json img = {{"type", "Image"}, {"sprite", sprite}, {"color", color}};
    if (fill >= 0) {
      img["filled"] = true;
      img["fillAmount"] = fill;
    }
    return json{{"name", sprite},
                {"components", json::array({{{"type", "RectTransform"},
                                             {"anchorMin", {0.5, 1}},
                                             {"anchorMax", {0.5, 1}},
                                             {"anchoredPosition", {pos.x, pos.y}},
                                             {"sizeDelta", {size.x, size.y}}},
                                            img})}};
  };
  ui["children"].push_back(image("bar", {0, -80}, {460, 44}, "#00000066"));
  // Same place and size as the bar before it: that one is the dark backing, this one the coloured
  // part at 0.62.
  ui["children"].push_back(image("bar", {0, -80}, {460, 44}, "#ffd166", 0.62f));
  ui["children"].push_back(image("fire", {-280, -80}, {72, 72}, "#ff7b00"));
  ui["children"].push_back(image("coin", {280, -80}, {64, 64}, "#ffd166"));
  ui["children"].push_back(image("hand", {0, -900}, {140, 140}, "#ffffff"));
  objects.push_back(ui);
  return json{{"objects", objects}}.dump();
}

// The window comes first and outlives the renderer, which needs its GL context. Without a window
// it returns before any file is written.
void BM_RenderLevelFrame(benchmark::State& state) {
  eng::SetLogQuiet(true);
  const auto window = OpenOffscreenWindow(state);
  if (!window) return;
  auto dir = std::filesystem::temp_directory_path() / "runner-render-bench";
  std::filesystem::create_directories(dir / "scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // engine boots.
  std::ofstream(dir / "scenes" / "level.json") << LevelScene();
  eng::EngineConfig cfg;
  cfg.assetsDir = dir.string();
  cfg.buildScenes = {"scenes/level.json"};
  {
    eng::Engine engine(cfg);
    engine.Boot();
    engine.input.SetScreenSize(720, 1280);
    eng::Renderer renderer;
    eng::UiPass ui(renderer);
    renderer.Render(engine);  // builds the meshes
    // Waits for the first, untimed drawing to end, so that none of it lands in the first sample.
    glFinish();
    std::vector<double> ms, submit;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      renderer.Render(engine);
      // Taken before glFinish: t1 - t0 is the time spent issuing the frame, while the full sample
      // also waits until the drawing is done.
      auto t1 = std::chrono::steady_clock::now();
      glFinish();
      submit.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::sort(submit.begin(), submit.end());
    // The middle of the sorted samples, the upper one for an even count: four samples give index
    // 2. With no samples it reports 0.
    state.counters["submit_ms"] = submit.empty() ? 0.0 : submit[submit.size() / 2];
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    ReportRenderStats(state, renderer);
    if (const char* shots = std::getenv("RUNNER_SHOT_DIR"))
      renderer.SaveScreenshot(std::string(shots) + "/render_bench.png");
  }
  // Runs after the block above has destroyed the engine and renderer, so neither is still using
  // the folder.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
