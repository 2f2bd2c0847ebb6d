/*
 * Plays a short rumble on whatever device SDL offers, looking for one only when a pulse first
 * needs it. LightImpact traces the request, checks the switch, counts the pulse, then drives the
 * haptic device or controller that Open found. Close puts the object back in its unopened state,
 * and the free functions forward to the current engine's instance.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Trace.h"
#include "engine/platform/System.h"

namespace eng {

namespace {

constexpr float kLightStrength = 0.35f;
constexpr Uint32 kLightMillis = 20;

}  // namespace

void Haptics::Open() {
  // Set before the search, so a search that finds nothing is not repeated on later pulses until
  // Close clears the flag.
  tried_ = true;
  if (IsHeadless()) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    subsystems_ |= SDL_INIT_HAPTIC;
    if (SDL_NumHaptics() > 0) {
      SDL_Haptic* h = SDL_HapticOpen(0);
      // A device that cannot do simple rumble is closed and dropped, which lets the controller
      // search below run.
      if (h && SDL_HapticRumbleInit(h) != 0) {
        SDL_HapticClose(h);
        h = nullptr;
      }
      haptic_ = h;
    }
  }
  if (haptic_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    subsystems_ |= SDL_INIT_GAMECONTROLLER;
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !pad_; ++i)
      if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
  }
}

void Haptics::LightImpact() {
  trace_.Write("haptic", {{"pulse", "light"}, {"enabled", enabled_}});
  if (!enabled_) return;
  // Counted before a device is looked for, so pulses count even when nothing can play them.
  ++played_;
  if (!tried_) Open();
  if (haptic_)
    SDL_HapticRumblePlay(haptic_, kLightStrength, kLightMillis);
  else if (pad_)
    SDL_GameControllerRumble(pad_, static_cast<Uint16>(kLightStrength * 0xFFFF),
                             static_cast<Uint16>(kLightStrength * 0xFFFF), kLightMillis);
}

void Haptics::Close() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (pad_) SDL_GameControllerClose(pad_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  haptic_ = nullptr;
  pad_ = nullptr;
  subsystems_ = 0;
  tried_ = false;
}

namespace haptics {

void SetEnabled(bool on) {
  Engine::Current().haptics.SetEnabled(on);
}
bool IsEnabled() {
  return Engine::Current().haptics.IsEnabled();
}
void LightImpact() {
  Engine::Current().haptics.LightImpact();
}
int PulsesPlayed() {
  return Engine::Current().haptics.PulsesPlayed();
}
void Close() {
  Engine::Current().haptics.Close();
}

}  // namespace haptics

}  // namespace eng
