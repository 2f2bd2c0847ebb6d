// Drawing the user interface offscreen: canvases, laid-out rectangles, images,
// fills, group opacity and text, checked pixel by pixel.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::RgbaImage;
using nlohmann::json;

// Rows count from the bottom here, so probes use the same y-up coordinates as the layout and the
// pointer rectangles.
glm::vec3 Px(const RgbaImage& img, int x, int yFromBottom) {
  return test::PixelFromBottom(img, x, yFromBottom);
}

// Call it only after REQUIRE_GPU() in the same test: DrawFrame dereferences the shared renderer,
// which is null when no context could be made.
RgbaImage Draw(test::TestWorld& w, const std::string& keep) {
  return test::DrawFrame(w.engine(), keep);
}

// Scene JSON for one RectTransform. Where the two anchors coincide, `size` is the size itself;
// where they are apart, it is added to the span between them, so -80 across a 720 wide canvas
// gives 640.
json Rect(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos,
          glm::vec2 size) {
  return {{"type", "RectTransform"},
          {"anchorMin", {anchorMin.x, anchorMin.y}},
          {"anchorMax", {anchorMax.x, anchorMax.y}},
          {"pivot", {pivot.x, pivot.y}},
          {"anchoredPosition", {pos.x, pos.y}},
          {"sizeDelta", {size.x, size.y}}};
}
// Anchors in opposite corners with no size difference make the rectangle follow the canvas at any
// screen size.
json FullScreen() {
  return Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}
// `components` has to be a JSON array. Two or more objects in plain braces become one, but a
// single object is better wrapped in json::array, since nested braces around string-keyed pairs
// can be read as the object itself.
json Obj(const std::string& name, json components, json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
// The keys of `extra` are merged last, so they add to the image's settings and would replace an
// equal key such as the colour.
json ImageOf(const char* color, json extra = json::object()) {
  json img = {{"type", "Image"}, {"color", color}};
  img.update(extra);
  return img;
}
/// A scene of a black background and one canvas holding `children`.
std::string CanvasScene(json children, int sortingOrder = 0) {
  // The black clear colour has no red in it, so RedCoverage counts nothing where the canvas leaves
  // the screen empty.
  json camera = Obj(
      "Camera",
      json::array(
          {{{"type", "Camera"}, {"clearFlags", "SolidColor"}, {"backgroundColor", "#000000"}}}));
  json canvas = Obj("Canvas", json::array({{{"type", "Canvas"}, {"sortingOrder", sortingOrder}}}),
                    std::move(children));
  return json{{"objects", json::array({camera, canvas})}}.dump();
}

// Only objects with a RectTransform are searched, and the first match wins. The result is null for
// an unknown name, and the tests use it unchecked, so ask only for names that the loaded scene
// holds.
eng::GameObject* Find(test::TestWorld& w, const std::string& name) {
  for (auto* t : w.engine().FindObjectsOfType<eng::RectTransform>())
    if (t->gameObject().name == name) return &t->gameObject();
  return nullptr;
}

/// Pixels brighter than half in red (covered by a red image) and whether they
/// all lie inside [min, max) of screen pixels (y up); how many there are.
struct Coverage {
  int inside = 0, outside = 0;
};
// Together the two counts pin a rectangle down: it is drawn exactly when `inside` equals its width
// times its height and `outside` is 0. A count inside alone would miss spilling, and a count
// outside alone would pass for an empty frame.
Coverage RedCoverage(const RgbaImage& img, glm::ivec2 min, glm::ivec2 max) {
  Coverage c;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Only the red channel is looked at, so white or yellow would count as well; scenes checked
      // this way must have nothing else bright in red. A blended edge pixel counts once it is more
      // than half red.
      if (Px(img, x, y).x <= 0.5f) continue;
      // The lower bounds are included and the upper ones are not, so neighbouring rectangles share
      // no pixel and the area is simply max minus min on each axis.
      const bool in = x >= min.x && x < max.x && y >= min.y && y < max.y;
      (in ? c.inside : c.outside)++;
    }
  return c;
}

TEST(UiDrawTest, AFullScreenImageFillsTheScreenWithItsColour) {
  REQUIRE_GPU();
  test::TestWorld w({CanvasScene(json::array({Obj("Back", {FullScreen(), ImageOf("#3080f0")})}))});
  w.Boot();
  RgbaImage img = Draw(w, "ui-full");
  // Mismatches are counted and checked once, so a failure gives one message and not one per pixel.
  // The tolerance of 0.01 lets one channel be two 8-bit steps off (2/255 is about 0.0078) but not
  // three (about 0.0118).
  int wrong = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      wrong += glm::distance(Px(img, x, y), glm::vec3(0x30, 0x80, 0xf0) / 255.0f) > 0.01f;
  EXPECT_EQ(wrong, 0);
}

// The canvas is laid out in 720 x 1280 reference units and scaled to the screen. At 450 x 800 the
// factor is 450 / 720 = 0.625, so the 208 x 96 box at 16 and 32 from the corner becomes 130 x 60
// at 10 and 20.
TEST(UiDrawTest, RectanglesLandWhereTheLayoutPutsThem) {
  REQUIRE_GPU();
  struct Case {
    // Names the case in the failure messages and in the file name of a kept frame.
    const char* what;
    glm::ivec2 screen;
    // For the bottom right case the anchor is (720, 0) and the pivot is the box's own bottom right
    // corner, moved by (-40, 8): x runs from 680 - 100 = 580 to 680 and y from 8 to 58. The
    // stretched one is 720 - 80 = 640 wide and centred, 40 to 680, which times 0.625 is 25 to 425.
    json rect;
    glm::vec2 scale;      // the object's local scale
    glm::ivec2 min, max;  // screen pixels, y up
  } cases[] = {
      // 208 x 96 at 16 from the left and 32 from the top of the reference canvas.
      {"top left, 720x1280",
       {720, 1280},
       Rect({0, 1}, {0, 1}, {0, 1}, {16, -32}, {208, 96}),
       {1, 1},
       {16, 1280 - 32 - 96},
       {16 + 208, 1280 - 32}},
      {"top left, 450x800",
       {450, 800},
       Rect({0, 1}, {0, 1}, {0, 1}, {16, -32}, {208, 96}),
       {1, 1},
       {10, 800 - 20 - 60},
       {10 + 130, 800 - 20}},
      {"bottom right",
       {720, 1280},
       Rect({1, 0}, {1, 0}, {1, 0}, {-40, 8}, {100, 50}),
       {1, 1},
       {580, 8},
       {680, 58}},
      // Halved about its centre pivot at (360, 640): 200 x 100 becomes 100 x 50.
      {"scaled about the pivot",
       {720, 1280},
       Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}),
       {0.5f, 0.5f},
       {310, 615},
       {410, 665}},
      // Doubled about a bottom-left pivot at (100, 200).
      {"scaled about a corner",
       {720, 1280},
       Rect({0, 0}, {0, 0}, {0, 0}, {100, 200}, {60, 40}),
       {2, 2},
       {100, 200},
       {220, 280}},
      {"stretched across the top",
       {450, 800},
       Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-80, 64}),
       {1, 1},
       {25, 760},
       {425, 800}},
  };
  for (const Case& c : cases) {
    json box = Obj("Box", {c.rect, ImageOf("#ff0000")});
    // The scale belongs to the object and not to its RectTransform component, so it is added
    // beside the component list.
    box["scale"] = {c.scale.x, c.scale.y, 1};
    test::TestWorld w({CanvasScene(json::array({box}))});
    // Set before Boot, so the world already starts with this case's screen size.
    w.engine().input.SetScreenSize(c.screen.x, c.screen.y);
    w.Boot();
    RgbaImage img = Draw(w, std::string("ui-rect-") + c.what);
    // An assertion, because the pixel bounds below mean nothing on a frame of another width.
    ASSERT_EQ(img.width, c.screen.x);
    const Coverage cov = RedCoverage(img, c.min, c.max);
    // For the first case that is 208 * 96 = 19968 pixels, each of them red.
    EXPECT_EQ(cov.inside, (c.max.x - c.min.x) * (c.max.y - c.min.y)) << c.what;
    EXPECT_EQ(cov.outside, 0) << c.what;
    // What is drawn is the rectangle pointer hits are tested against.
    const eng::Rect hit = Find(w, "Box")->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_NEAR(hit.min.x, c.min.x, 1e-3) << c.what;
    EXPECT_NEAR(hit.min.y, c.min.y, 1e-3) << c.what;
    EXPECT_NEAR(hit.max.x, c.max.x, 1e-3) << c.what;
    EXPECT_NEAR(hit.max.y, c.max.y, 1e-3) << c.what;
  }
}

// The bar hangs from the middle of the bottom edge, so its x range is 360 - 200 to 360 + 200. No
// screen size is set: the numbers rely on the default frame having one pixel to each reference
// unit of 720 x 1280.
TEST(UiDrawTest, FilledImagesShowTheirShareFromTheirOrigin) {
  REQUIRE_GPU();
  struct Case {
    const char* what;
    // Merged over the plain red image. An origin of 1 means the right end of a horizontal fill and
    // the top of a vertical one: a quarter of 400 from the right is 460 to 560, and half of 60
    // from the top is 130 to 160. Without `filled` the amount has no effect.
    json image;
    glm::ivec2 min, max;
  } cases[] = {
      // The bar spans x 160..560 and y 100..160.
      {"half from the left", {{"filled", true}, {"fillAmount", 0.5}}, {160, 100}, {360, 160}},
      {"a quarter from the right",
       {{"filled", true}, {"fillAmount", 0.25}, {"fillOrigin", 1}},
       {460, 100},
       {560, 160}},
      {"half from the top",
       {{"filled", true}, {"fillMethod", "Vertical"}, {"fillAmount", 0.5}, {"fillOrigin", 1}},
       {160, 130},
       {560, 160}},
      {"not filled", {{"filled", false}, {"fillAmount", 0.5}}, {160, 100}, {560, 160}},
  };
  for (const Case& c : cases) {
    json bar = Obj("Bar", {Rect({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 60}),
                           ImageOf("#ff0000", c.image)});
    test::TestWorld w({CanvasScene(json::array({bar}))});
    w.Boot();
    RgbaImage img = Draw(w, std::string("ui-fill-") + c.what);
    const Coverage cov = RedCoverage(img, c.min, c.max);
    EXPECT_EQ(cov.inside, (c.max.x - c.min.x) * (c.max.y - c.min.y)) << c.what;
    EXPECT_EQ(cov.outside, 0) << c.what;
  }
}

TEST(UiDrawTest, AnImageTurnedAboutZSpinsItsPictureAboutItsPivot) {
  REQUIRE_GPU();
  // A 400 x 60 bar centred on the screen, turned a quarter (and a full turn
  // more, as a spinning icon is): it stands upright, 60 x 400.
  json bar = Obj("Bar", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 60}),
                         ImageOf("#ff0000")});
  // 450 degrees is 360 + 90, so the result has to look just like a quarter turn.
  bar["rotation"] = {0, 0, 450};
  test::TestWorld w({CanvasScene(json::array({bar}))});
  w.Boot();
  RgbaImage img = Draw(w, "ui-spin");
  // Upright about the centre (360, 640), the bar reaches 30 to each side and 200 up and down: x
  // 330 to 390, y 440 to 840.
  const Coverage cov = RedCoverage(img, {330, 440}, {390, 840});
  // Rounding in the rotation may drop some pixels along the edges, so 98 percent of the 24000 is
  // enough; nothing may land outside, though.
  EXPECT_GT(cov.inside, 60 * 400 * 98 / 100);
  EXPECT_EQ(cov.outside, 0);
}

TEST(UiDrawTest, GroupOpacityAndTintBlendOverWhatIsBehind) {
  REQUIRE_GPU();
  // A blue back, a red front image in a group; groups above multiply.
  test::TestWorld w({CanvasScene(json::array(
      {Obj("Back", {FullScreen(), ImageOf("#0000ff")}),
       Obj("Group", {FullScreen(), {{"type", "CanvasGroup"}, {"alpha", 0.5}}},
           json::array({Obj("Front", {Rect({0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}),
                                      ImageOf("#ff0000")})}))}))});
  w.Boot();
  // Both components are looked up once and changed between frames, so the cases also show that a
  // new opacity reaches the very next frame.
  auto* group = Find(w, "Group")->GetComponent<eng::CanvasGroup>();
  auto* front = Find(w, "Front")->GetComponent<eng::Image>();
  // The front's opacity is the product of the two alphas, and the blue back shows through the
  // rest: 0.5 * 0.5 = 0.25 gives a quarter red over three quarters blue.
  struct Case {
    float groupAlpha, imageAlpha;
    glm::vec3 want;
  } cases[] = {
      {1.0f, 1.0f, {1, 0, 0}},
      {0.5f, 1.0f, {0.5f, 0, 0.5f}},
      {0.5f, 0.5f, {0.25f, 0, 0.75f}},
      {0.0f, 1.0f, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    group->alpha = c.groupAlpha;
    front->SetAlpha(c.imageAlpha);
    RgbaImage img = Draw(w, "ui-alpha");
    // The front covers 100 to 300 on both axes, so (200, 200) is its middle, while (400, 200)
    // further down shows the back alone.
    const glm::vec3 got = Px(img, 200, 200);
    EXPECT_NEAR(got.x, c.want.x, 0.01) << c.groupAlpha << " " << c.imageAlpha;
    EXPECT_NEAR(got.y, c.want.y, 0.01) << c.groupAlpha << " " << c.imageAlpha;
    EXPECT_NEAR(got.z, c.want.z, 0.01) << c.groupAlpha << " " << c.imageAlpha;
    EXPECT_NEAR(Px(img, 400, 200).z, 1.0, 0.01) << "outside the front image";
  }
}

TEST(UiDrawTest, CanvasesDrawBySortingOrderThenHierarchy) {
  REQUIRE_GPU();
  // The first canvas in the file sorts above the second; inside the second,
  // the later sibling covers the earlier one.
  json top = Obj("Top", json::array({{{"type", "Canvas"}, {"sortingOrder", 5}}}),
                 json::array({Obj("Red", {Rect({0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}),
                                          ImageOf("#ff0000")})}));
  json low = Obj("Low", json::array({{{"type", "Canvas"}, {"sortingOrder", 0}}}),
                 json::array({Obj("Green", {FullScreen(), ImageOf("#00ff00")}),
                              Obj("Blue", {Rect({0, 0}, {0, 0}, {0, 0}, {50, 50}, {100, 100}),
                                           ImageOf("#0000ff")})}));
  // Built by hand because CanvasScene makes a single canvas. There is no camera either; the full
  // screen green image covers whatever lies behind.
  test::TestWorld w({json{{"objects", json::array({top, low})}}.dump()});
  w.Boot();
  RgbaImage img = Draw(w, "ui-order");
  // Red spans 0 to 100 and blue 50 to 150, so all three images meet at (75, 75), blue and green at
  // (125, 125), and only green is left at (300, 300). Opaque colours of 0 and 255 read back
  // exactly, so no tolerance is needed.
  EXPECT_EQ(Px(img, 75, 75), glm::vec3(1, 0, 0)) << "the higher canvas is on top";
  EXPECT_EQ(Px(img, 125, 125), glm::vec3(0, 0, 1)) << "the later sibling covers the earlier";
  EXPECT_EQ(Px(img, 300, 300), glm::vec3(0, 1, 0));
  // An image under no canvas is not drawn.
  eng::GameObject* loose = eng::GameObject::Create("Loose");
  // White and larger than the 720 x 1280 screen, so drawing it by mistake would be hard to miss.
  loose->AddComponent<eng::RectTransform>()->sizeDelta = {2000, 2000};
  loose->AddComponent<eng::Image>()->color = {1, 1, 1, 1};
  EXPECT_EQ(Px(Draw(w, "ui-loose"), 300, 300), glm::vec3(0, 1, 0));
}

// Counts pixels with little red on one side of the rectangle's edge: within it when `inside` is
// true, everywhere else when it is false. Backgrounds must therefore be strong in red, as white
// and #ff8000 are.
int DarkPixels(const RgbaImage& img, const eng::Rect& r, bool inside) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // A pixel belongs to the rectangle if its centre does, which settles edges that fall between
      // pixels.
      const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (r.Contains(centre) == inside) n += Px(img, x, y).x < 0.5f;
    }
  return n;
}

// A canvas of one colour with "HELLO" in 72 reference pixels across its middle.
std::string HelloOver(const char* back, const char* ink) {
  // The box is larger than the word and wrapping is off, so the letters stay on one line and dark
  // pixels outside the box mean misplaced glyphs.
  json label = Obj("Label", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 120}),
                             {{"type", "Text"},
                              {"text", "HELLO"},
                              {"fontSize", 72},
                              {"color", ink},
                              {"alignment", "MiddleCenter"},
                              {"wrap", false}}});
  return CanvasScene(json::array({Obj("Back", {FullScreen(), ImageOf(back)}), label}));
}

TEST(UiDrawTest, TextDrawsItsGlyphsInsideItsRectangle) {
  REQUIRE_GPU();
  // Without a usable font there are no glyphs to look for, so the test is skipped and doesn't
  // fail.
  if (!eng::FontAtlas::Shared().ok()) GTEST_SKIP() << "no font files";
  test::TestWorld w({HelloOver("#ffffff", "#000000")});
  for (glm::ivec2 screen : {glm::ivec2(720, 1280), glm::ivec2(450, 800)}) {
    w.engine().input.SetScreenSize(screen.x, screen.y);
    // The world boots once, after the first size is set. The second pass resizes the running
    // world, so the label has to be laid out anew without a reload.
    if (screen.x == 720) w.Boot();
    auto* text = Find(w, "Label")->GetComponent<eng::Text>();
    const eng::Rect r = text->screenRect();
    RgbaImage img = Draw(w, "ui-text-" + std::to_string(screen.x));
    // Five capitals of 72 reference pixels ink about 3700 reference pixels.
    const float s = static_cast<float>(screen.x) / 720.0f;
    // Ink is an area and shrinks with the square of the scale: at 450 wide s is 0.625, and 2500 *
    // 0.390625 gives a floor of 976 pixels.
    EXPECT_GT(DarkPixels(img, r, true), static_cast<int>(2500 * s * s)) << screen.x;
    EXPECT_EQ(DarkPixels(img, r, false), 0) << screen.x;
  }
  // Letters never drawn before go into the atlas; they show as well.
  auto* text = Find(w, "Label")->GetComponent<eng::Text>();
  // Four Cyrillic capitals that the earlier frames of this test did not use.
  text->text = "\u0416\u0429\u042e\u0424";
  text->color = {0.6f, 0, 0, 1};  // dark red: the colour tints the glyphs
  RgbaImage img = Draw(w, "ui-text-new-glyphs");
  int red = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::vec3 p = Px(img, x, y);
      // Red within 0.05 of 0.6 and almost no green picks out pixels that are nearly all ink; the
      // white back and the half-covered edges of the letters have too much green.
      red += p.x > 0.55f && p.x < 0.65f && p.y < 0.05f;
    }
  EXPECT_GT(red, 1000);
}

}  // namespace

// Letters of the background's own colour, so that only an outline can show them.
TEST(UiDrawTest, AnOutlineShowsLettersOverTheirOwnColourAndFadesWithThem) {
  REQUIRE_GPU();
  if (!eng::FontAtlas::Shared().ok()) GTEST_SKIP() << "no font files";
  test::TestWorld w({HelloOver("#ff8000", "#ff8000")});
  w.Boot();
  auto* text = Find(w, "Label")->GetComponent<eng::Text>();
  // Read once, since neither the screen size nor the label's rectangle changes between the cases.
  const eng::Rect r = text->screenRect();
  struct Case {
    const char* what;
    glm::vec4 outline;
    float width, textAlpha;
    // An outline's ink is about its length times its width: 900 * 3 = 2700 and 900 * 6 = 5400. The
    // ranges around these are wide because corners and soft edges shift the count.
    int minDark, maxDark;  // dark pixels inside the rectangle at 720x1280
  };
  // Five capitals of 72 pixels have an outline about 900 pixels long.
  const Case cases[] = {{"no outline", {0, 0, 0, 1}, 0, 1, 0, 0},
                        {"an invisible colour", {0, 0, 0, 0}, 3, 1, 0, 0},
                        {"3 pixels", {0, 0, 0, 1}, 3, 1, 2000, 5000},
                        {"6 pixels", {0, 0, 0, 1}, 6, 1, 4500, 10000},
                        {"the text faded out", {0, 0, 0, 1}, 6, 0, 0, 0}};
  for (const Case& c : cases) {
    // The letters and the back both have full red, so DarkPixels sees nothing but the black
    // outline.
    text->outlineColor = c.outline;
    text->outlineWidth = c.width;
    // In the last case the outline colour is still opaque, so getting no dark pixels shows that
    // the text's own alpha fades the outline too.
    text->color.w = c.textAlpha;
    RgbaImage img = Draw(w, std::string("ui-outline-") + c.what);
    const int dark = DarkPixels(img, r, true);
    EXPECT_GE(dark, c.minDark) << c.what;
    EXPECT_LE(dark, c.maxDark) << c.what;
    EXPECT_EQ(DarkPixels(img, r, false), 0) << c.what;
  }
}
