#pragma once
// SDL window events into eng::Input.
//
// The window loop hands every SDL event to FeedSdlEvent. Input works in
// drawable pixels (what the screen has; on high-density displays more than
// the window's coordinates), origin at the bottom left:
//   - left mouse button down/up and mouse motion: window coordinates scaled to
//     drawable pixels, y flipped; mouse events SDL makes up from touches are
//     dropped (the fingers already came)
//   - finger down/up/motion: normalised 0..1 coordinates times the screen
//     size, y flipped; each finger keeps its id
//   - window size changes: the new drawable size becomes Input's screen size
// A null window means window coordinates are drawable pixels.

#include <SDL.h>

#include "engine/Input.h"

namespace eng {

/// Feeds one SDL event to `input`; true if it was a pointer or window-size event.
bool FeedSdlEvent(const SDL_Event& e, Input& input, SDL_Window* window = nullptr);

/// Sets Input's screen size from the window's drawable size.
void SyncScreenSize(Input& input, SDL_Window* window);

}  // namespace eng
