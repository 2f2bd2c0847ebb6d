/*
 * Translates SDL mouse, finger and window-size events into the pointer events and screen size that
 * Input holds. Pointer positions are scaled by Input's current screen size, so that size must be
 * in step with the window before events are fed. SyncScreenSize sets it directly, and size events
 * passed to FeedSdlEvent keep it current.
 */
#include "engine/platform/SdlInput.h"

namespace eng {

namespace {

glm::ivec2 DrawableSize(SDL_Window* window, glm::ivec2 fallback) {
  if (!window) return fallback;
  int w = 0, h = 0;
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)
    SDL_GL_GetDrawableSize(window, &w, &h);
  else
    SDL_GetWindowSize(window, &w, &h);
  // A zero in either dimension counts as unknown, so the caller's fallback is used whole rather
  // than mixed with the measured size.
  return w > 0 && h > 0 ? glm::ivec2(w, h) : fallback;
}

/// Window coordinates (origin top left) to screen pixels (origin bottom left).
glm::vec2 FromWindow(const Input& input, SDL_Window* window, int x, int y) {
  const glm::vec2 screen(input.screenSize());
  glm::vec2 win = screen;
  if (window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) win = glm::vec2(static_cast<float>(w), static_cast<float>(h));
  }
  // With a 360x640 window and a 720x1280 screen the scale is 2, so window point (90, 160) becomes
  // (180, 1280 - 320) = (180, 960).
  const glm::vec2 s = screen / win;
  return {static_cast<float>(x) * s.x, screen.y - static_cast<float>(y) * s.y};
}

}  // namespace

void SyncScreenSize(Input& input, SDL_Window* window) {
  const glm::ivec2 size = DrawableSize(window, input.screenSize());
  input.SetScreenSize(size.x, size.y);
}

bool FeedSdlEvent(const SDL_Event& e, Input& input, SDL_Window* window) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Taking the touch-made mouse event as well would press twice for one finger.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      PointerEvent p;
      p.type = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up;
      p.position = FromWindow(input, window, e.button.x, e.button.y);
      input.Push(p);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      PointerEvent p;
      p.type = PointerEvent::Type::Move;
      p.position = FromWindow(input, window, e.motion.x, e.motion.y);
      input.Push(p);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // made up from the mouse
      const glm::vec2 screen(input.screenSize());
      PointerEvent p;
      p.type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
               : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                        : PointerEvent::Type::Move;
      // Finger coordinates are fractions of the window, so no window size is needed: (0.25, 0.25)
      // on 720x1280 gives (180, 960).
      p.position = {e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y};
      p.touch = true;
      p.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
      input.Push(p);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        // The event carries window coordinates, which serve only as the fallback when the drawable
        // size cannot be read.
        const glm::ivec2 size = DrawableSize(window, {e.window.data1, e.window.data2});
        if (size.x > 0 && size.y > 0) input.SetScreenSize(size.x, size.y);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace eng
