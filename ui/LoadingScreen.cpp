/*
 * Rewrites the caption every frame from the game time alone, so there is no counter to keep or
 * reset.
 */
#include "ui/LoadingScreen.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Registry.h"

ENG_COMPONENT(LoadingScreen, f("loadingTMP", &LoadingScreen::loadingTMP);
              f("loadingText", &LoadingScreen::loadingText);
              f("dotsSpeed", &LoadingScreen::dotsSpeed););

std::string LoadingScreen::Caption(const std::string& text, double time, float dotsSpeed) {
  // At one dot per second, time 6.5 gives phase 2.5 and two dots.
  double phase = std::fmod(time * static_cast<double>(dotsSpeed), 4.0);
  if (!(phase >= 0.0)) phase = phase < 0.0 ? phase + 4.0 : 0.0;  // negative or not a number
  // A tiny negative phase plus 4 can round to 4.0, hence the cap.
  const int dots = std::min(3, static_cast<int>(std::floor(phase)));
  return text + std::string(static_cast<std::size_t>(dots), '.');
}

void LoadingScreen::Update() {
  if (loadingTMP) loadingTMP->text = Caption(loadingText, eng::GameTime().time, dotsSpeed);
}
