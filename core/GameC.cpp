/*
 * Drives the level cycle through one pending flag and a stored level number. A change claims the
 * flag, moves the number on if needed, and reaches LoadLevel, which saves and raises
 * OnLevelStartLoading. When LevelsController reports the level loaded, InvokeOnLevelLoaded frees
 * the flag and passes the event on with the number.
 */
#include "core/GameC.h"

#include "core/LevelsController.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "persistence/SLS.h"
#include "services/AdController.h"
#include "services/AnalyticsHelper.h"
#include "util/CoroutineTemplate.h"

ENG_COMPONENT(GameC, f("scoreByLevelProgress", &GameC::scoreByLevelProgress););

void GameC::Start() {
  LevelsController::Instance()->OnLevelLoaded.Add<&GameC::InvokeOnLevelLoaded>(this);
  eng::GameTime().targetFrameRate = 60;
  // One frame later, once every boot-scene component has run its Start and
  // subscribed to the events above.
  CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] { StartUp(); });
}

void GameC::StartUp() {
  OnInitComplite.Raise();
  AnalyticsHelper::Init();
  // Claimed directly, so a next or restart request made during the first load is refused.
  levelChangePending_ = true;
  LoadLevel();
  CoroutineTemplate::WaitAndDoCoroutine(this, 3.0f, [] { AdController::Instance()->ShowBanner(); });
}

void GameC::LoadLevel() {
  SLS::Save();
  const int level = SLS::Data().Game.Level.Value();
  AnalyticsHelper::StartLevel();
  OnLevelStartLoading.Raise(level);
  // The flag stays set while an interstitial is awaited and is cleared only here.
  gameOver_ = false;
}

void GameC::InvokeOnLevelLoaded() {
  // Released before the event is raised, so a listener can already ask for the next change.
  levelChangePending_ = false;
  OnLevelLoaded.Raise(SLS::Data().Game.Level.Value());
}

// A win adds its progress to the stored preference on each call: at 0.2, five wins from zero make
// about 1.0, with no upper limit applied here. OnLevelWin is raised before OnLevelEnd; a loss
// raises only the latter.
void GameC::LevelEnd(bool playerWin) {
  if (playerWin) {
    eng::Prefs& prefs = eng::Current().prefs();
    prefs.SetFloat(ElementProgressKey,
                   prefs.GetFloat(ElementProgressKey, 0.0f) + scoreByLevelProgress);
    AnalyticsHelper::CompleteLevel();
    OnLevelWin.Raise();
  } else {
    AnalyticsHelper::FailLevel();
  }
  OnLevelEnd.Raise(playerWin);
  gameOver_ = true;
}

// Checks and claims in one step. A caller that gets true must go on to load a level, because only
// a finished load releases the claim.
bool GameC::BeginLevelChange(const char* what) {
  if (levelChangePending_) {
    eng::LogWarning(std::string(what) + " ignored: another level change is still loading.");
    return false;
  }
  levelChangePending_ = true;
  return true;
}

void GameC::NextLevel() {
  if (!BeginLevelChange("NextLevel")) return;
  UnloadLevel(true);
  // Write the new level now: a kill during the advertisement must not keep
  // the coins just paid and lose the level.
  SLS::Save();
  // The claim is held while the advertisement shows, so a second press cannot advance the level
  // twice.
  AdController::Instance()->ShowInterstitial([this] { LoadLevel(); });
}

void GameC::RestartLevel() {
  if (!BeginLevelChange("RestartLevel")) return;
  // The stored number is left alone, so LoadLevel announces the same level again.
  AdController::Instance()->ShowInterstitial([this] { LoadLevel(); });
}

void GameC::NextAfterReward() {
  if (!BeginLevelChange("NextAfterReward")) return;
  OnRewardSkiped.Raise();
  UnloadLevel(true);
  LoadLevel();  // which writes at once
}

// Only sets the flag: no event is raised and no progress is added, unlike LevelEnd.
void GameC::WinLevel() {
  gameOver_ = true;
}

// Touches the stored number only, for example 4 to 5; it must run before LoadLevel, which reads
// that number.
void GameC::UnloadLevel(bool nextLvl) {
  if (!nextLvl) return;
  auto& level = SLS::Data().Game.Level;
  level.SetValue(level.Value() + 1);
}
