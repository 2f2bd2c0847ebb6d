#pragma once
// The game in a web page: the browser calls one frame per animation frame and
// gets the page back between frames, so the run and its window live on the
// heap until the game ends. The page tells the game when it is hidden or left
// (runner_page_hidden), and learns each frame's time and the end of the run
// through Module.runnerFrame and Module.runnerEnded when it sets them.

#include "app/RunnerApp.h"

/// Starts the run and returns to the page at once; the run goes on in the
/// browser's frames. Returns the exit status when the run cannot start.
int RunInBrowser(RunnerOptions options);

extern "C" {
/// The page was hidden or left (1), or shown again (0): pause and save, or resume.
void runner_page_hidden(int hidden);
}
