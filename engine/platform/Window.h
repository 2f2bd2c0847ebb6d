#pragma once
// The game window and its OpenGL ES 3.0 context.
//
// The game is laid out for a 720x1280 portrait screen. On a desktop the window
// keeps that shape, scaled to fit the display (450x800 on a 1080p screen), can
// be resized, and F11 toggles full screen. An offscreen window draws without a
// display: SDL's "offscreen" video driver gives an EGL pbuffer (Mesa's llvmpipe
// software rasteriser here), which is what tests, CI and screenshots use. When
// that driver is missing the window falls back to a hidden window of the
// ordinary driver.

#include <string>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace eng {

struct WindowOptions {
  std::string title = "Runner";
  bool offscreen = false;  ///< draw without a visible window
  int width = 0;           ///< 0: fit the 720x1280 design to the display (offscreen: 720)
  int height = 0;          ///< 0: fit the 720x1280 design to the display (offscreen: 1280)
  bool vsync = true;       ///< wait for the display's refresh where the driver can
  int msaaSamples = 0;     ///< multisampling of the window's framebuffer (0 = none)
};

class Window {
 public:
  /// Opens the window and makes its context current; throws std::runtime_error
  /// with SDL's reason when no OpenGL ES 3.0 context can be made.
  explicit Window(const WindowOptions& options = {});
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Pixels of the drawable surface (what the renderer fills).
  glm::ivec2 drawableSize() const;
  /// The window's size in screen coordinates (pointer events use these).
  glm::ivec2 size() const;
  bool offscreen() const { return offscreen_; }
  const std::string& videoDriver() const { return driver_; }

  /// Handles the window's own events: F11 (full screen) and size changes.
  /// Returns true when the event was the window's and needs nothing more.
  bool HandleEvent(const SDL_Event& e);
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  /// Shows the frame just drawn.
  void Swap();
  void MakeCurrent();
  SDL_Window* sdl() const { return window_; }

  /// The largest portrait 9:16 size that fits a display's usable area with
  /// room to spare: the height is about three quarters of the display's,
  /// rounded down to a multiple of 16, and never above 1280.
  static glm::ivec2 FitToDisplay(glm::ivec2 usable);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  bool offscreen_ = false;
  bool fullscreen_ = false;
};

}  // namespace eng
