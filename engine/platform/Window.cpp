/*
 * Opens an SDL window with an OpenGL ES 3 context, visible or offscreen, and owns both until
 * destruction. The constructor picks a size and driver, and TryOpen does each attempt, returning
 * either a complete window and context or just an error. Offscreen mode may take two attempts,
 * whose errors are joined in the exception. A constructed Window holds one reference on SDL's
 * video subsystem, which the destructor gives back.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <stdexcept>

#include <SDL.h>

#include "engine/render/Gl.h"

namespace eng {

namespace {

constexpr int kDesignWidth = 720;
constexpr int kDesignHeight = 1280;

struct Attempt {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;
};

// Makes one attempt at a window and context. On any failure, whatever was created is destroyed and
// both pointers are null, so callers need only test window.
Attempt TryOpen(const WindowOptions& o, bool hidden, int w, int h) {
  Attempt a;
  // GL attributes are global to SDL and must be set before the window is created. Resetting them
  // keeps settings such as multisampling from an earlier attempt out of this one.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // nothing draws with a stencil
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (o.msaaSamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.msaaSamples);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  a.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              flags);
  if (!a.window) {
    a.error = SDL_GetError();
    return a;
  }
  a.context = SDL_GL_CreateContext(a.window);
  if (!a.context) {
    a.error = SDL_GetError();
    SDL_DestroyWindow(a.window);
    a.window = nullptr;
    return a;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // A driver may hand back a different kind of context from the one requested, so the version
  // string is checked. A match at position 0 accepts "OpenGL ES 3.2" and rejects a desktop "4.6"
  // string.
  if (!version || std::string(version).rfind("OpenGL ES 3", 0) != 0) {
    a.error =
        std::string("the context is not OpenGL ES 3 (") + (version ? version : "no version") + ")";
    SDL_GL_DeleteContext(a.context);
    SDL_DestroyWindow(a.window);
    a = Attempt{nullptr, nullptr, a.error};
  }
  return a;
}

}  // namespace

glm::ivec2 Window::FitToDisplay(glm::ivec2 usable) {
  // A 1920x1080 area gives min(1280, 810, 3413) = 810, rounded down to 800, so the window is
  // 450x800. The usable.x term keeps the width inside a narrow display.
  int h = std::min({kDesignHeight, usable.y * 3 / 4, usable.x * 16 / 9});
  // A multiple of 16 makes h * 9 / 16 exact, and the floor of 16 keeps a tiny area from giving a
  // zero size.
  h = std::max(16, h / 16 * 16);
  return {h * 9 / 16, h};
}

Window::Window(const WindowOptions& options) {
  // SDL picks its video driver when video starts, so the offscreen driver can be asked for only if
  // video is not up yet.
  const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  Attempt a;
  std::string why;
  if (options.offscreen) {
    int w = options.width > 0 ? options.width : kDesignWidth;
    int h = options.height > 0 ? options.height : kDesignHeight;
    // First choice: SDL's offscreen driver (EGL pbuffer, no display needed).
    if (!videoWasUp) {
      // Override priority lets the hint win over an SDL_VIDEODRIVER set in the environment.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        a = TryOpen(options, true, w, h);
        // Video must shut down here, or the fallback below would keep using the offscreen driver.
        if (!a.window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
      } else {
        a.error = SDL_GetError();
      }
      // Cleared whatever the outcome, so the fallback and later video starts choose their driver
      // normally.
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      if (!a.window) why = "offscreen driver: " + a.error;
    }
    // Otherwise a hidden window of whatever driver there is.
    if (!a.window) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(why + "; video: " + SDL_GetError());
      a = TryOpen(options, true, w, h);
      if (!a.window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(why + (why.empty() ? "" : "; ") + "hidden window: " + a.error);
      }
    }
    offscreen_ = true;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("video: ") + SDL_GetError());
    glm::ivec2 size{options.width, options.height};
    // If either dimension is missing, both are replaced, which keeps the 9:16 shape.
    if (size.x <= 0 || size.y <= 0) {
      SDL_Rect usable{0, 0, 1920, 1080};
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
      size = FitToDisplay({usable.w, usable.h});
    }
    a = TryOpen(options, false, size.x, size.y);
    if (!a.window) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("window: " + a.error);
    }
    SDL_SetWindowMinimumSize(a.window, 180, 320);
  }
  window_ = a.window;
  context_ = a.context;
  driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (options.vsync && !offscreen_) {
    // -1 asks for adaptive sync, which does not wait for another refresh after a late frame.
    // Drivers without it fail the call and get plain vsync.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

Window::~Window() {
  // The context goes before the window it was created for, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

bool Window::HandleEvent(const SDL_Event& e) {
  // Key repeats are ignored, so holding F11 toggles once.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
    SetFullscreen(!fullscreen_);
    return true;
  }
  if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_))
    return e.window.event == SDL_WINDOWEVENT_RESIZED ||
           e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
  return false;
}

void Window::SetFullscreen(bool on) {
  if (offscreen_ || on == fullscreen_) return;
  // The flag changes only if SDL succeeds, so the next toggle starts from the real state. The
  // desktop mode keeps the display's resolution.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

}  // namespace eng
