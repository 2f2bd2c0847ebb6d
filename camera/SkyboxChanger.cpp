/*
 * Picks a sky and a fog colour from two lists by level number and writes them to the active render
 * settings. Both level events lead to Apply, which depends only on the level and the lists, so
 * running it twice for one level does no harm.
 */
#include "camera/SkyboxChanger.h"

#include "core/GameC.h"
#include "engine/Registry.h"
#include "engine/render/RenderSettings.h"

ENG_COMPONENT(SkyboxChanger, f("skyboxes", &SkyboxChanger::skyboxes);
              f("color", &SkyboxChanger::color););

namespace {

// The entry for `level` in rotation: never negative, whatever the counter.
template <class T>
const T& InRotation(const std::vector<T>& list, int level) {
  // The list must not be empty, as n is the divisor; Apply checks that first. With three entries,
  // level 7 gives index 1, and level -1 gives (-1 + 3) % 3 = 2.
  const int n = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(((level % n) + n) % n)];
}

}  // namespace

void SkyboxChanger::Start() {
  game_ = GameC::Instance();
  if (!game_) return;
  game_->OnLevelStartLoading.Add<&SkyboxChanger::Instance_OnLevelStartLoading>(this);
  game_->OnLevelLoaded.Add<&SkyboxChanger::OnLevelLoaded>(this);
}

void SkyboxChanger::OnDestroy() {
  if (!game_) return;
  game_->OnLevelStartLoading.Remove<&SkyboxChanger::Instance_OnLevelStartLoading>(this);
  game_->OnLevelLoaded.Remove<&SkyboxChanger::OnLevelLoaded>(this);
}

void SkyboxChanger::Instance_OnLevelStartLoading(int level) {
  Apply(level);
}

void SkyboxChanger::OnLevelLoaded(int level) {
  Apply(level);
}

void SkyboxChanger::Apply(int level) const {
  eng::RenderSettings* settings = eng::RenderSettings::Active();
  if (!settings) return;
  // Each list wraps by its own length: at level 5, three skies give index 2 and two colours give
  // index 1.
  if (!skyboxes.empty()) settings->skybox = InRotation(skyboxes, level);
  if (!color.empty()) settings->fogColor = InRotation(color, level);
}
