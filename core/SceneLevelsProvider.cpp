#include "core/SceneLevelsProvider.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

ENG_COMPONENT(SceneLevelsProvider, f("activateNewScene", &SceneLevelsProvider::activateNewScene););

int SceneLevelsProvider::LevelsCount() const {
  return eng::Current().scenes.sceneCountInBuildSettings() - 1;
}

void SceneLevelsProvider::LoadLevel(int number) {
  StartCoroutine(LoadRoutine(number));
}

eng::Routine SceneLevelsProvider::LoadRoutine(int number) {
  eng::SceneManager& scenes = eng::Current().scenes;
  // Every level scene goes, however many are loaded (normally one).
  while (scenes.sceneCount() > 1) {
    eng::SceneOperation op = scenes.UnloadSceneAsync(scenes.GetSceneAt(1));
    co_await eng::Until(op.done());
  }
  currentScene = number;
  eng::SceneOperation op = scenes.LoadSceneAsync(currentScene);
  co_await eng::Until(op.done());
  if (activateNewScene && scenes.sceneCount() > 1) scenes.SetActiveScene(scenes.GetSceneAt(1));
  // Let the new scene's components run their Start (and subscribe) first.
  co_await eng::NextFrame();
  OnLevelLoaded.Raise();
}
