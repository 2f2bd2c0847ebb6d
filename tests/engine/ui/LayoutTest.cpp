/*
 * Checks how canvases, rectangles and groups turn into positions, sizes and opacity on screen. The
 * first two tests feed tables of numbers straight to the scale and layout arithmetic; the
 * UiTreeTest cases build small object trees in a booted world, set a screen size and read
 * rectangles back. Canvas rectangles are in reference pixels, 720 to the screen width, with y
 * going up, and on an ordinary canvas the screen rectangle is that times the canvas scale. The
 * last test hangs a panel on a point in the world and follows it through a camera.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Rect;

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

TEST(CanvasTest, ReferenceWidthFillsTheScreenWidth) {
  struct Case {
    glm::ivec2 screen;
    // Screen width / 720. The height follows from it: 1080 / 720 = 1.5, and 2340 / 1.5 = 1560
    // reference pixels.
    float scale;
    float height;  // canvas height in reference pixels
  } cases[] = {
      {{720, 1280}, 1.0f, 1280.0f},   // the reference itself
      {{450, 800}, 0.625f, 1280.0f},  // same shape, smaller
      {{1080, 2340}, 1.5f, 1560.0f},  // taller phone: more height
      {{900, 1280}, 1.25f, 1024.0f},  // wider than 9:16: less height
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    EXPECT_FLOAT_EQ(eng::Canvas::ScaleFor(c.screen), c.scale) << what;
    ExpectRect(eng::Canvas::RectFor(c.screen), {0, 0}, {720.0f, c.height}, what);
  }
}

TEST(RectTransformTest, LayoutFromAnchorsPivotPositionAndSize) {
  const Rect screen{{0, 0}, {720, 1280}};
  struct Case {
    const char* what;
    Rect parent;
    // The anchors pick a span of the parent, sizeDelta is added to that span to give the size, and
    // the pivot lands at its own fraction of the span plus position. For "top bar" the span is 720
    // x 0 at y 1280, the size 700 x 60, and the pivot (0.5, 1) sits at (360, 1270), which gives
    // (10, 1210) to (710, 1270).
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 min, max;
  } cases[] = {
      {"centred point",
       screen,
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       {310, 615},
       {410, 665}},
      {"top left corner",
       screen,
       {0, 1},
       {0, 1},
       {0, 1},
       {20, -30},
       {100, 50},
       {20, 1200},
       {120, 1250}},
      {"pivot bottom right",
       screen,
       {1, 0},
       {1, 0},
       {1, 0},
       {-10, 10},
       {50, 50},
       {660, 10},
       {710, 60}},
      {"stretched fill", screen, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {720, 1280}},
      {"stretched inset",
       screen,
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -40},
       {20, 20},
       {700, 1260}},
      {"stretched moved", screen, {0, 0}, {1, 1}, {0, 0}, {15, 5}, {0, 0}, {15, 5}, {735, 1285}},
      {"top bar", screen, {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {-20, 60}, {10, 1210}, {710, 1270}},
      {"offset parent, partial stretch",
       {{100, 200}, {300, 400}},
       {.25f, .5f},
       {.75f, .5f},
       {.5f, .5f},
       {5, 0},
       {0, 20},
       {155, 290},
       {255, 310}},
  };
  for (const Case& c : cases) {
    eng::RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    ExpectRect(rt.Layout(c.parent), c.min, c.max, c.what);
  }
}

class UiTreeTest : public ::testing::Test {
 protected:
  // Boots the world before each test body, because the bodies create objects and set the screen
  // size through its engine.
  void SetUp() override { world.Boot(); }
  test::TestWorld world;
};

TEST_F(UiTreeTest, NestedRectanglesOnCanvasAndScreen) {
  eng::GameObject* canvas = uitest::MakeCanvas();
  auto* panel = uitest::MakeRect(canvas, "Panel", {0, 0}, {200, 100});
  // Replaces the bottom-left anchors and pivot that MakeRect sets; with position {0, 0} the panel
  // then hugs the corner whatever the canvas height is.
  panel->anchorMin = panel->anchorMax = panel->pivot = {1, 1};  // top right corner
  // A plain object between the panel and the child passes the panel's rectangle on.
  eng::GameObject* plain = eng::GameObject::Create("Plain");
  plain->transform().SetParent(&panel->transform(), false);
  // The negative size counts from the anchors stretched below: 20 less than the panel each way, so
  // 10 off each side around the centred pivot.
  auto* child = uitest::MakeRect(plain, "Child", {0, 0}, {-20, -20});
  child->anchorMin = {0, 0};
  child->anchorMax = {1, 1};
  child->pivot = {.5f, .5f};

  struct Case {
    glm::ivec2 screen;
    // At 450 x 800 the canvas rectangles match the first row, and only the screen one scales: 530
    // * 0.625 = 331.25. At 720 x 1440 the canvas is 160 taller, so the panel moves up by 160.
    Rect panelCanvas, childCanvas, childScreen;
  } cases[] = {
      {{720, 1280},
       {{520, 1180}, {720, 1280}},
       {{530, 1190}, {710, 1270}},
       {{530, 1190}, {710, 1270}}},
      {{450, 800},
       {{520, 1180}, {720, 1280}},
       {{530, 1190}, {710, 1270}},
       {{331.25f, 743.75f}, {443.75f, 793.75f}}},
      {{720, 1440},
       {{520, 1340}, {720, 1440}},
       {{530, 1350}, {710, 1430}},
       {{530, 1350}, {710, 1430}}},
  };
  for (const Case& c : cases) {
    // The tree is left untouched between rows, so the rectangles must follow the screen size when
    // they are read.
    world.engine().input.SetScreenSize(c.screen.x, c.screen.y);
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    ExpectRect(panel->canvasRect(), c.panelCanvas.min, c.panelCanvas.max, "panel " + what);
    ExpectRect(child->canvasRect(), c.childCanvas.min, c.childCanvas.max, "child " + what);
    ExpectRect(child->screenRect(), c.childScreen.min, c.childScreen.max, "child screen " + what);
    EXPECT_EQ(child->size(), glm::vec2(180, 80)) << what;
  }
}

TEST_F(UiTreeTest, ScaleShrinksAnElementAndItsChildrenAboutItsPivot) {
  eng::GameObject* canvas = uitest::MakeCanvas();
  auto* panel = uitest::MakeRect(canvas, "Panel", {0, 0}, {200, 100});
  panel->anchorMin = panel->anchorMax = panel->pivot = {1, 1};
  auto* child = uitest::MakeRect(&panel->gameObject(), "Child", {10, 10}, {180, 80});
  // The pivot corner (720, 1280) stays put and everything halves towards it: the panel's lower
  // left becomes (620, 1230), and the child's offset of 10 becomes 5, hence (625, 1235).
  panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  ExpectRect(panel->canvasRect(), {620, 1230}, {720, 1280}, "panel");
  ExpectRect(child->canvasRect(), {625, 1235}, {715, 1275}, "child");
  EXPECT_EQ(child->size(), glm::vec2(180, 80));  // the layout size is unscaled
}

TEST_F(UiTreeTest, AnchoredPositionForAScreenPointPutsThePivotThere) {
  world.engine().input.SetScreenSize(450, 800);
  eng::GameObject* canvas = uitest::MakeCanvas();
  auto* parent = uitest::MakeRect(canvas, "Parent", {100, 300}, {400, 400});
  auto* flyer = uitest::MakeRect(&parent->gameObject(), "Flyer", {0, 0}, {40, 40});
  // The anchor is now the parent's centre, (300, 500) in reference pixels or (187.5, 312.5) on
  // screen, so that screen point must give a zero position.
  flyer->anchorMin = flyer->anchorMax = flyer->pivot = {.5f, .5f};
  EXPECT_EQ(flyer->AnchoredPositionAt({187.5f, 312.5f}),
            glm::vec2(0, 0));  // the parent's centre on screen
  // A round trip through the layout. The points may lie outside the parent: (10, 700) is (16,
  // 1120) in reference pixels, a position of (-284, 620) from the parent's centre.
  for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(10, 700), glm::vec2(449, 12)}) {
    flyer->anchoredPosition = flyer->AnchoredPositionAt(p);
    // The centre can stand in for the pivot here because the pivot is (0.5, 0.5).
    const glm::vec2 c = flyer->screenRect().center();
    EXPECT_NEAR(c.x, p.x, 1e-3f);
    EXPECT_NEAR(c.y, p.y, 1e-3f);
  }
}

TEST_F(UiTreeTest, GroupAlphasMultiplyDownTheTree) {
  eng::GameObject* canvas = uitest::MakeCanvas();
  auto* outer = uitest::MakeRect(canvas, "Outer", {0, 0}, {100, 100});
  auto* inner = uitest::MakeRect(&outer->gameObject(), "Inner", {0, 0}, {100, 100});
  eng::Image* image = inner->gameObject().AddComponent<eng::Image>();
  image->color = {1, 0.5f, 1, 0.8f};
  outer->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto* innerGroup = inner->gameObject().AddComponent<eng::CanvasGroup>();
  innerGroup->alpha = 0.5f;
  // 0.8 of the image * 0.5 outer * 0.5 inner = 0.2. The colour channels are not dimmed, as the
  // next check shows.
  EXPECT_FLOAT_EQ(image->drawColor().w, 0.2f);
  EXPECT_FLOAT_EQ(image->drawColor().y, 0.5f);
  innerGroup->SetEnabled(false);  // a disabled group has no say
  // Without the inner group 0.8 * 0.5 = 0.4 is left.
  EXPECT_FLOAT_EQ(image->drawColor().w, 0.4f);
}

TEST_F(UiTreeTest, AWorldSpacePanelFloatsWhereTheCameraSeesItsPoint) {
  world.engine().input.SetScreenSize(450, 800);  // a reference pixel is 0.625 screen pixels
  eng::GameObject* cam = eng::GameObject::Create("Camera");
  cam->AddComponent<eng::Camera>();  // at the origin, looking along +z
  eng::GameObject* canvas = uitest::MakeCanvas("Bars");
  auto* panel = canvas->GetComponent<eng::Canvas>();
  // From here the canvas is placed by its transform's position in the world, and `size` gives its
  // extent in reference pixels.
  panel->worldSpace = true;
  panel->size = {200, 100};
  eng::Image* bar = uitest::MakeImage(canvas, "Bar", {0, 0}, {200, 100});
  bar->raycastTarget = true;

  struct Case {
    const char* what;
    glm::vec3 at;
  } cases[] = {{"straight ahead", {0, 0, 10}}, {"up and to the right", {2, 3, 12}}};
  for (const Case& c : cases) {
    canvas->transform().SetPosition(c.at);
    // The expected centre comes from the camera itself; the conversion to vec2 drops the third
    // component. Half of 200 x 100 at scale 0.625 is 62.5 x 31.25, the same at depth 10 and 12 as
    // long as no reference distance is set.
    const glm::vec2 seen = glm::vec2(cam->GetComponent<eng::Camera>()->WorldToScreenPoint(c.at));
    ExpectRect(bar->GetComponent<eng::RectTransform>()->screenRect(),
               seen - glm::vec2(62.5f, 31.25f), seen + glm::vec2(62.5f, 31.25f), c.what);
    EXPECT_EQ(eng::UiRaycast(seen), bar) << c.what;
  }

  // Behind the camera the panel is neither drawn nor hit, even where its
  // point would land if it were mirrored onto the screen.
  canvas->transform().SetPosition({0, 0, -10});
  EXPECT_FALSE(panel->onScreen());
  std::vector<eng::Graphic*> drawn{bar};  // emptied, not added to
  eng::UiGraphicsInDrawOrder(drawn);
  EXPECT_TRUE(drawn.empty());
  // The centre of the 450 x 800 screen, where a point straight behind the camera would land if
  // mirrored.
  EXPECT_EQ(eng::UiRaycast({225, 400}), nullptr);
  // Without a camera there is nowhere to float.
  canvas->transform().SetPosition({0, 0, 10});
  EXPECT_TRUE(panel->onScreen());
  // Switched off just for this check and back on below, because the distance rows need a camera
  // again.
  cam->SetActive(false);
  EXPECT_FALSE(panel->onScreen());
  cam->SetActive(true);

  // A panel given a reference distance shrinks beyond it like the world, and
  // one given a largest distance is gone beyond that.
  panel->referenceDistance = 10.0f;
  panel->maxDistance = 40.0f;
  const struct {
    // Half width is 62.5 * 10 / depth beyond the reference distance, so 31.25 at 20 and 15.625 at
    // 40. Nearer than 10 the panel does not grow. The largest distance itself still counts as
    // seen; 41 does not.
    float depth, halfWidth;
    bool seen;
  } far[] = {{5, 62.5f, true},
             {10, 62.5f, true},
             {20, 31.25f, true},
             {40, 15.625f, true},
             {41, 0.0f, false}};
  for (const auto& c : far) {
    canvas->transform().SetPosition({0, 0, c.depth});
    EXPECT_EQ(panel->onScreen(), c.seen) << "depth " << c.depth;
    // A row that is not seen has no meaningful width to compare.
    if (!c.seen) continue;
    const eng::Rect r = bar->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_NEAR((r.max.x - r.min.x) * 0.5f, c.halfWidth, 1e-3f) << "depth " << c.depth;
    // The middle stays at 225, half the screen width, so the panel shrinks about its point and not
    // towards a corner.
    EXPECT_NEAR((r.max.x + r.min.x) * 0.5f, 225.0f, 1e-3f) << "centred, depth " << c.depth;
  }
}

}  // namespace
