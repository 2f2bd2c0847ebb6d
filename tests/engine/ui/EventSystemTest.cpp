/*
 * Feeds pointer input into a booted test world and checks which UI object is hit, which events it
 * gets and in what order, and how buttons and toggles answer. Input is queued first and handled
 * when a frame runs, so a test pushes events, runs frames and then compares. Recorders write what
 * reaches them into one log shared by the fixture, which makes the order of events visible as
 * plain strings. Raycasts, by contrast, are asked directly and answer for the scene as it stands,
 * without a frame in between.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// Writes a point as short text for the log, such as "12.5,25".
std::string Fmt(glm::vec2 v) {
  auto n = [](float f) {
    std::string s = std::to_string(f);
    // std::to_string gives six decimals, so 12.500000 becomes 12.5. The search stops at the point
    // at the latest, so 100.000000 becomes "100." and keeps its own zeros.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return n(v.x) + "," + n(v.y);
}

/// Writes every pointer event it gets into a shared log.
class Recorder : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
 public:
  // Set by the fixture's Record and needed before the first event arrives, since Note writes
  // through it.
  std::vector<std::string>* log = nullptr;
  // The object's name goes in front, so that entries of several recorders in one log can be told
  // apart.
  void Note(const std::string& s) { log->push_back(name() + "." + s); }
  void OnPointerDown(eng::PointerEventData& e) override { Note("down " + Fmt(e.position)); }
  void OnPointerUp(eng::PointerEventData& e) override { Note("up " + Fmt(e.position)); }
  void OnPointerClick(eng::PointerEventData&) override { Note("click"); }
  // Drag events note the movement, not the position as down and up do.
  void OnBeginDrag(eng::PointerEventData& e) override { Note("begin " + Fmt(e.delta)); }
  void OnDrag(eng::PointerEventData& e) override { Note("drag " + Fmt(e.delta)); }
  void OnEndDrag(eng::PointerEventData&) override { Note("end"); }
};

class EventSystemTest : public ::testing::Test {
 protected:
  // The world comes first, since the event system and the canvas are objects made in it.
  void SetUp() override {
    world.Boot();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    canvas = uitest::MakeCanvas();
  }
  eng::Input& input() { return world.engine().input; }
  // Queues a finger event; it has no effect until the next frame. The `true` marks it as touch,
  // where the mouse-like moves further down pass false.
  void Touch(eng::PointerEvent::Type type, glm::vec2 p) { input().Push({type, p, true, 0}); }
  /// One frame with a finger going down and up at `p`.
  void Tap(glm::vec2 p) {
    Touch(eng::PointerEvent::Type::Down, p);
    world.Frames(1);
    Touch(eng::PointerEvent::Type::Up, p);
    world.Frames(1);
  }
  Recorder* Record(eng::GameObject* go) {
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }

  test::TestWorld world;
  eng::GameObject* canvas = nullptr;
  std::vector<std::string> log;
};

// A covers 100 to 400 and B 200 to 500 both ways, so the point 250, 250 lies in both. B wins
// unless the change takes it out of the running, and then the hit falls through to A.
TEST_F(EventSystemTest, HitTestPicksTheTopmostGraphicThatMayBeHit) {
  struct Case {
    const char* what;
    std::function<void(eng::Image& a, eng::Image& b)> change;
    const char* expected;  // name of the hit object, "" for none
  } cases[] = {
      {"later sibling is on top", [](eng::Image&, eng::Image&) {}, "B"},
      {"transparent still hit", [](eng::Image&, eng::Image& b) { b.color.w = 0; }, "B"},
      {"not a raycast target", [](eng::Image&, eng::Image& b) { b.raycastTarget = false; }, "A"},
      {"inactive object", [](eng::Image&, eng::Image& b) { b.gameObject().SetActive(false); }, "A"},
      {"disabled graphic", [](eng::Image&, eng::Image& b) { b.SetEnabled(false); }, "A"},
      {"group lets rays through",
       [](eng::Image&, eng::Image& b) {
         // Here the group sits on B's own object, so A, outside it, still stops the ray.
         b.gameObject().AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
       },
       "A"},
      {"neither hittable",
       [](eng::Image& a, eng::Image& b) {
         a.raycastTarget = false;
         b.gameObject().SetActive(false);
       },
       ""},
  };
  for (const Case& c : cases) {
    auto* a = uitest::MakeImage(canvas, "A", {100, 100}, {300, 300});
    // B lies under a holder so that a group above it also covers it.
    auto* holder = uitest::MakeRect(canvas, "Holder", {0, 0}, {720, 1280});
    auto* b = uitest::MakeImage(&holder->gameObject(), "B", {200, 200}, {300, 300});
    // No frame runs between the change and the raycast, so the change must count at once.
    c.change(*a, *b);
    eng::Graphic* hit = eng::UiRaycast({250, 250});
    EXPECT_EQ(hit ? hit->name() : "", c.expected) << c.what;
    EXPECT_EQ(eng::UiRaycast({50, 50}), nullptr) << c.what;  // outside both
    // The next case needs an empty canvas: a leftover A or B would still cover the tested point.
    eng::Destroy(&a->gameObject());
    eng::Destroy(&holder->gameObject());
    world.Frames(1);
  }
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsHitFirst) {
  uitest::MakeImage(canvas, "Low", {0, 0}, {720, 1280});
  eng::GameObject* behind = uitest::MakeCanvas("Behind", -1);
  uitest::MakeImage(behind, "Back", {0, 0}, {720, 1280});
  EXPECT_EQ(eng::UiRaycast({10, 10})->name(), "Low");  // created later, but sorted below
  eng::GameObject* front = uitest::MakeCanvas("Front", 5);
  uitest::MakeImage(front, "Top", {0, 0}, {720, 1280});
  EXPECT_EQ(eng::UiRaycast({10, 10})->name(), "Top");
  std::vector<eng::Graphic*> drawn;
  eng::UiGraphicsInDrawOrder(drawn);
  std::vector<std::string> order;
  for (eng::Graphic* g : drawn) order.push_back(g->name());
  // Drawing goes from back to front, so the last one drawn is the first one hit.
  EXPECT_EQ(order, (std::vector<std::string>{"Back", "Low", "Top"}));
}

// Only canvases switched on (component and object) are hit or drawn, from the
// moment they are; among equal sorting orders the one made later is on top.
TEST_F(EventSystemTest, SwitchedOffCanvasesAreNeitherHitNorDrawn) {
  uitest::MakeImage(canvas, "Under", {0, 0}, {720, 1280});
  eng::GameObject* over = uitest::MakeCanvas("Over", 0);
  uitest::MakeImage(over, "Top", {0, 0}, {720, 1280});
  EXPECT_EQ(eng::UiRaycast({10, 10})->name(), "Top");
  // Switches off the component while the object stays active; further down the object itself is
  // switched off.
  over->GetComponent<eng::Canvas>()->SetEnabled(false);
  EXPECT_EQ(eng::UiRaycast({10, 10})->name(), "Under");
  over->GetComponent<eng::Canvas>()->SetEnabled(true);
  EXPECT_EQ(eng::UiRaycast({10, 10})->name(), "Top");
  over->SetActive(false);
  std::vector<eng::Graphic*> drawn;
  eng::UiGraphicsInDrawOrder(drawn);
  // Checked with ASSERT because the next line reads the first element.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->name(), "Under");
  over->SetActive(true);
  EXPECT_EQ(eng::UiRaycast({10, 10})->name(), "Top");
  eng::Destroy(over);
  world.Frames(1);
  EXPECT_EQ(eng::UiRaycast({10, 10})->name(), "Under");
}

TEST_F(EventSystemTest, ScriptedDragDeliversDownDragsUpAndClickInOrder) {
  // Gives the 720 by 1280 design a smaller screen, so that script positions and event positions
  // differ.
  input().SetScreenSize(450, 800);
  Record(&uitest::MakeImage(canvas, "Surface", {0, 0}, {720, 1280})->gameObject());
  // Design pixels, origin top left; the screen is 0.625 of the design.
  input().SetScript(
      eng::ParseInputScript("1 down 360 640\n"
                            "2 move 360 636   # 2.5 screen pixels: below the drag threshold\n"
                            "3 move 360 600\n"
                            "4 move 380 560\n"
                            "5 move 380 560   # no movement, no drag event\n"
                            "6 up 380 560\n",
                            "drag.txt"));
  world.Frames(7);
  // The first drag reports the full 25 pixels since the press, including the 2.5 that were too few
  // to start it. The click comes even after a drag, because the release is on the object that took
  // the press, and the drag ends last.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Surface.down 225,400", "Surface.begin 0,25",
                                      "Surface.drag 0,25", "Surface.drag 12.5,25",
                                      "Surface.up 237.5,450", "Surface.click", "Surface.end"}));
  auto ui = world.TraceOf("ui");
  // The trace has fewer entries than the log has lines, and its size is checked before the fifth
  // one is read.
  ASSERT_EQ(ui.size(), 5u);
  EXPECT_EQ(ui[0]["event"], "down");
  EXPECT_EQ(ui[4]["event"], "endDrag");
  EXPECT_EQ(ui[4]["object"], "Surface");
}

TEST_F(EventSystemTest, EventsGoUpToTheFirstHandlerAndClickNeedsReleaseOnIt) {
  auto* button = uitest::MakeImage(canvas, "Button", {100, 100}, {200, 100});
  Record(&button->gameObject());
  // The icon spans 110 to 160 both ways inside the button, so the tap at 120, 120 hits it first
  // and has to climb to the parent.
  auto* icon = uitest::MakeImage(&button->gameObject(), "Icon", {10, 10},
                                 {50, 50});  // no handler of its own
  (void)icon;
  Tap({120, 120});  // on the icon
  EXPECT_EQ(log,
            (std::vector<std::string>{"Button.down 120,120", "Button.up 120,120", "Button.click"}));
  log.clear();
  // Down on it, released elsewhere: the up still goes to it, but no click
  // (the move on the release frame is dragged first).
  Touch(eng::PointerEvent::Type::Down, {150, 150});
  world.Frames(1);
  Touch(eng::PointerEvent::Type::Up, {600, 600});
  world.Frames(1);
  // The jump from 150 to 600 gives the delta of 450. The up is noted where the finger was lifted,
  // far outside the button.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Button.down 150,150", "Button.begin 450,450",
                                      "Button.drag 450,450", "Button.up 600,600", "Button.end"}));
  log.clear();
  // Down and up within one frame is a click too.
  Touch(eng::PointerEvent::Type::Down, {150, 150});
  Touch(eng::PointerEvent::Type::Up, {150, 150});
  world.Frames(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"Button.down 150,150", "Button.up 150,150", "Button.click"}));
}

// The button takes presses but no drags, so the two go to different objects: the press to the
// button, the drag to the surface behind it.
TEST_F(EventSystemTest, DragTakenByAParentCancelsTheButtonPress) {
  auto* surface = uitest::MakeImage(canvas, "Surface", {0, 0}, {720, 1280});
  Record(&surface->gameObject());
  auto* buttonImage = uitest::MakeImage(&surface->gameObject(), "Button", {100, 100}, {200, 100});
  auto* button = buttonImage->gameObject().AddComponent<eng::Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Touch(eng::PointerEvent::Type::Down, {150, 150});
  world.Frames(1);
  EXPECT_TRUE(button->isPressed());
  // 30 pixels are enough to pass the drag threshold.
  Touch(eng::PointerEvent::Type::Move, {150, 180});
  world.Frames(1);
  EXPECT_FALSE(button->isPressed());  // the press ended when the drag began
  // The finger returns to the button before it lifts, so position alone would allow a click; the
  // drag in between is what rules it out.
  Touch(eng::PointerEvent::Type::Move, {150, 150});
  Touch(eng::PointerEvent::Type::Up, {150, 150});
  world.Frames(1);
  EXPECT_EQ(clicks, 0);
  // The surface logs no down or up, because the button had taken the press.
  EXPECT_EQ(log, (std::vector<std::string>{"Surface.begin 0,30", "Surface.drag 0,30",
                                           "Surface.drag 0,-30", "Surface.end"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractable) {
  struct Case {
    const char* what;
    std::function<void(eng::Button&)> change;
    int clicks;
  } cases[] = {
      {"interactable", [](eng::Button&) {}, 1},
      {"not interactable", [](eng::Button& b) { b.interactable = false; }, 0},
      {"group not interactable",
       [](eng::Button& b) {
         // The group goes on the holder, so the button has to heed a group on its parent, not just
         // its own flag.
         b.transform().parent()->gameObject().AddComponent<eng::CanvasGroup>()->interactable =
             false;
       },
       0},
      {"disabled button", [](eng::Button& b) { b.SetEnabled(false); }, 0},
  };
  for (const Case& c : cases) {
    auto* holder = uitest::MakeRect(canvas, "Holder", {0, 0}, {720, 1280});
    auto* image = uitest::MakeImage(&holder->gameObject(), "Button", {100, 100}, {200, 100});
    auto* button = image->gameObject().AddComponent<eng::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    c.change(*button);
    // The button covers 100 to 300 by 100 to 200, so the tap lands on it in each case and just the
    // change decides the outcome.
    Tap({150, 150});
    EXPECT_EQ(clicks, c.clicks) << c.what;
    // Removes the button together with its holder, and with it the group one case adds there.
    eng::Destroy(&holder->gameObject());
    world.Frames(1);
  }
}

// The drawn colour is the image's own colour times the tint of the button's state. The
// half-transparent image shows that the tint multiplies and doesn't replace: its alpha of 0.5 has
// to survive as a factor.
TEST_F(EventSystemTest, ButtonTintsItsGraphicAndPunchesWhilePressed) {
  auto* image = uitest::MakeImage(canvas, "Button", {100, 100}, {200, 100});
  image->color = {1, 1, 1, 0.5f};
  auto* button = image->gameObject().AddComponent<eng::Button>();
  button->pressedScale = 0.9f;
  EXPECT_EQ(button->currentState(), eng::Selectable::State::Normal);
  EXPECT_EQ(image->drawColor(), glm::vec4(1, 1, 1, 0.5f));
  Touch(eng::PointerEvent::Type::Down, {150, 150});
  world.Frames(1);
  EXPECT_EQ(button->currentState(), eng::Selectable::State::Pressed);
  EXPECT_EQ(image->drawColor(), button->pressedColor * glm::vec4(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.9f);
  Touch(eng::PointerEvent::Type::Up, {150, 150});
  world.Frames(1);
  EXPECT_EQ(button->currentState(), eng::Selectable::State::Normal);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
  button->interactable = false;
  // Reads the new tint without running a frame, so the flag alone must be enough.
  EXPECT_EQ(image->drawColor(), button->disabledColor * glm::vec4(1, 1, 1, 0.5f));
  // A target graphic set in code after the button woke is tinted too.
  auto* child = uitest::MakeImage(&image->gameObject(), "Child", {0, 0}, {10, 10});
  // A plain assignment to the field must work like the setter used below: the old graphic loses
  // the tint and the new one gets it.
  button->targetGraphic = child;
  EXPECT_EQ(child->drawColor(), button->disabledColor);
  EXPECT_EQ(image->drawColor(), glm::vec4(1, 1, 1, 0.5f));  // no longer the target
  auto* elsewhere = uitest::MakeImage(canvas, "Elsewhere", {0, 0}, {10, 10});
  button->SetTargetGraphic(elsewhere);
  EXPECT_EQ(elsewhere->drawColor(), button->disabledColor);
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndNotifies) {
  auto* background = uitest::MakeImage(canvas, "Toggle", {100, 100}, {100, 100});
  auto* check = uitest::MakeImage(&background->gameObject(), "Check", {10, 10}, {80, 80});
  auto* toggle = background->gameObject().AddComponent<eng::Toggle>();
  // The toggle shows this graphic while it is on and disables it while it is off.
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  toggle->SetIsOn(true);  // no change: no notice
  EXPECT_TRUE(seen.empty());
  // The check mark covers 110 to 190, so this first tap hits the mark and climbs to the toggle.
  Tap({150, 150});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(check->enabled());
  Tap({150, 150});  // the check mark is hidden, the toggle's own image takes the tap
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->enabled());
  toggle->interactable = false;
  Tap({150, 150});
  EXPECT_TRUE(toggle->isOn);
  // Changes the state without a callback, so the list still holds just the two taps that counted.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(EventSystemTest, PointerOverUi) {
  uitest::MakeImage(canvas, "Panel", {0, 0}, {100, 100});
  input().Push({eng::PointerEvent::Type::Move, {50, 50}, false, 0});
  // The answer follows the pointer position taken in during a frame, so each move needs one before
  // the question is asked.
  world.Frames(1);
  EXPECT_TRUE(eng::IsPointerOverUI());
  input().Push({eng::PointerEvent::Type::Move, {500, 500}, false, 0});
  world.Frames(1);
  EXPECT_FALSE(eng::EventSystem::current()->IsPointerOverGameObject());
}

// Loads a menu from JSON and uses it with taps, to show that references, defaults and starting
// states are in place after loading.
TEST_F(EventSystemTest, UiTreeFromASceneFile) {
  // The toggle names its check mark as "sound/Check", the id of an object and then the name of a
  // child. The caption and the check mark are no raycast targets, so they can't take a tap meant
  // for the controls.
  world.WriteAsset(
      "prefabs/Menu.json",
      R"({"object": {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 3}],
    "children": [
      {"name": "Play", "id": "play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 120]},
        {"type": "Image", "sprite": "button", "color": "#ff000080"},
        {"type": "Button", "pressedScale": 0.95}]},
      {"name": "Sound", "id": "sound", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [80, 80]},
        {"type": "Image", "fillMethod": "Radial360", "filled": true, "fillAmount": 0.5},
        {"type": "Toggle", "isOn": false, "graphic": {"ref": "sound/Check"}}],
       "children": [{"name": "Check", "components": [{"type": "Image", "raycastTarget": false}]}]},
      {"name": "Caption", "components": [{"type": "Text", "text": "<b>Play</b>", "alignment": "MiddleCenter", "raycastTarget": false}]}]}})");
  eng::GameObject* menu = world.engine().InstantiatePrefab("prefabs/Menu.json");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetComponent<eng::Canvas>()->sortingOrder, 3);
  auto* play = menu->transform().Find("Play")->gameObject().GetComponent<eng::Button>();
  ASSERT_NE(play, nullptr);
  // The file gives the button no target graphic, so it falls back on the image of its own object.
  EXPECT_EQ(play->targetGraphic.get(), play->GetComponent<eng::Image>());
  int clicks = 0;
  play->onClick.Add([&] { ++clicks; });
  // The button is anchored to the middle of the 720 by 1280 canvas and is 300 by 120 in size, so
  // this point is its centre.
  Tap({360, 640});
  EXPECT_EQ(clicks, 1);
  auto* sound = menu->transform().Find("Sound")->gameObject().GetComponent<eng::Toggle>();
  // The file sets the toggle to off, and the check mark must follow that from the start, before
  // any tap.
  EXPECT_FALSE(sound->graphic->enabled());
  // Anchor and pivot are both at 0, 0 with a size of 80, so the toggle fills that corner and 40,
  // 40 is its middle.
  Tap({40, 40});
  EXPECT_TRUE(sound->isOn);
  EXPECT_TRUE(sound->graphic->enabled());
}

}  // namespace
