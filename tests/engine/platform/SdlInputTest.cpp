/*
 * Builds SDL events by hand, passes them to eng::FeedSdlEvent and reads the result back from
 * eng::Input. Pointer state is read after BeginFrame, which takes in the events fed since the
 * previous call, so the order of feeding and frames matters. The return value tells whether the
 * event was used.
 */
#include <gtest/gtest.h>

#include "engine/platform/SdlInput.h"

namespace {

// SDL gives finger positions as fractions of the window, 0 to 1 with y downwards. The touch device
// is the same throughout, so only the id tells fingers apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Motion and button events use different members of the SDL_Event union, so the type decides which
// one is filled.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

TEST(SdlInputTest, FingersAndMouseBecomePointerEventsInScreenPixels) {
  eng::Input in;
  in.SetScreenSize(450, 800);
  EXPECT_TRUE(eng::FeedSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), in));
  in.BeginFrame(1);
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_EQ(in.touchCount(), 1);
  // 0.5 * 450 = 225 and (1 - 0.25) * 800 = 600.
  EXPECT_EQ(in.mousePosition(), glm::vec2(225, 600));  // y flipped
  // A second finger counts but does not move the pointer; the mouse SDL makes
  // up from the touch is dropped.
  eng::FeedSdlEvent(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), in);
  eng::FeedSdlEvent(Finger(SDL_FINGERMOTION, 9, 0.2f, 0.2f), in);
  EXPECT_FALSE(eng::FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), in));
  eng::FeedSdlEvent(Finger(SDL_FINGERMOTION, 7, 1.0f, 1.0f), in);
  in.BeginFrame(2);
  EXPECT_EQ(in.touchCount(), 2);
  // The press was reported in frame 1 and must not repeat while the finger stays down.
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), glm::vec2(450, 0));
  eng::FeedSdlEvent(Finger(SDL_FINGERUP, 7, 1.0f, 1.0f), in);
  in.BeginFrame(3);
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_EQ(in.touchCount(), 1);
  eng::FeedSdlEvent(Finger(SDL_FINGERUP, 9, 0.2f, 0.2f), in);
  // The mouse, once no finger is down: window pixels with y flipped.
  EXPECT_TRUE(eng::FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), in));
  in.BeginFrame(4);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), glm::vec2(100, 600));
}

TEST(SdlInputTest, WindowResizeSetsTheScreenSize) {
  eng::Input in;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 540;
  e.window.data2 = 960;
  EXPECT_TRUE(eng::FeedSdlEvent(e, in));
  EXPECT_EQ(in.screenSize(), glm::ivec2(540, 960));
  // Only the type changes here; a key event is not taken.
  e.type = SDL_KEYDOWN;
  EXPECT_FALSE(eng::FeedSdlEvent(e, in));
}

}  // namespace
