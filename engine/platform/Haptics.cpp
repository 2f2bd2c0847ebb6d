#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/platform/System.h"

namespace eng::haptics {

namespace {

struct Device {
  bool tried = false;
  SDL_Haptic* haptic = nullptr;
  SDL_GameController* pad = nullptr;
  Uint32 subsystems = 0;
};

bool g_enabled = true;
int g_played = 0;
Device g_device;

constexpr float kLightStrength = 0.35f;
constexpr Uint32 kLightMillis = 20;

void Open() {
  g_device.tried = true;
  if (IsHeadless()) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    g_device.subsystems |= SDL_INIT_HAPTIC;
    if (SDL_NumHaptics() > 0) {
      g_device.haptic = SDL_HapticOpen(0);
      if (g_device.haptic && SDL_HapticRumbleInit(g_device.haptic) != 0) {
        SDL_HapticClose(g_device.haptic);
        g_device.haptic = nullptr;
      }
    }
  }
  if (g_device.haptic) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    g_device.subsystems |= SDL_INIT_GAMECONTROLLER;
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !g_device.pad; ++i)
      if (SDL_IsGameController(i)) g_device.pad = SDL_GameControllerOpen(i);
  }
}

void Play() {
  if (!g_device.tried) Open();
  if (g_device.haptic)
    SDL_HapticRumblePlay(g_device.haptic, kLightStrength, kLightMillis);
  else if (g_device.pad)
    SDL_GameControllerRumble(g_device.pad, static_cast<Uint16>(kLightStrength * 0xFFFF),
                             static_cast<Uint16>(kLightStrength * 0xFFFF), kLightMillis);
}

}  // namespace

void SetEnabled(bool on) {
  g_enabled = on;
}
bool IsEnabled() {
  return g_enabled;
}
int PulsesPlayed() {
  return g_played;
}

void LightImpact() {
  if (Engine::HasCurrent())
    Engine::Current().trace.Write("haptic", {{"pulse", "light"}, {"enabled", g_enabled}});
  if (!g_enabled) return;
  ++g_played;
  Play();
}

void Close() {
  if (g_device.haptic) SDL_HapticClose(g_device.haptic);
  if (g_device.pad) SDL_GameControllerClose(g_device.pad);
  if (g_device.subsystems) SDL_QuitSubSystem(g_device.subsystems);
  g_device = Device{};
}

}  // namespace eng::haptics
