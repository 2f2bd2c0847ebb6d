/*
 * Counts frames in an endless coroutine and writes the total each time a second has built up.
 */
#include "ui/FPSCounter.h"

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "ui/TextFormat.h"

ENG_COMPONENT(FPSCounter, f("counterText", &FPSCounter::counterText););

void FPSCounter::Start() {
  StartCoroutine(Count());
}

eng::Routine FPSCounter::Count() {
  int count = 0;
  float t = 0.0f;
  co_await eng::NextFrame();
  for (;;) {
    t += eng::GameTime().deltaTime;
    ++count;
    if (t >= 1.0f) {
      if (counterText) counterText->text = TextFormat::Format("{0}", count);
      count = 0;
      // Time beyond the full second is dropped, not carried into the next count.
      t = 0.0f;
    }
    co_await eng::NextFrame();
  }
}
