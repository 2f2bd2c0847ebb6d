/*
 * Measures how hard the player taps during the duel and keeps the result for the enemy's flight.
 * StartFinale opens the measuring and Update then applies tap and drain per frame. GameC's
 * OnFinishFight sets finalFinish, which FinaleRoutine is waiting for before it calls StopFinale.
 * OnLevelLoaded rearms it all for the next level.
 */
#include "fight/FinaleController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "fight/NewPress.h"

ENG_COMPONENT(FinaleController, f("tapPower", &FinaleController::tapPower);
              f("powerDecreaseSpeed", &FinaleController::powerDecreaseSpeed););

// Taps and drain both pass through this clamp: a tap of 0.15 at 0.95 gives 1, and the excess is
// lost.
void FinaleController::SetHitPower(float value) {
  hitPower = std::clamp(value, 0.0f, 1.0f);
}

void FinaleController::Start() {
  GameC* game = GameC::Instance();
  if (!game) return;
  game->OnLevelLoaded.Add<&FinaleController::OnLevelLoaded>(this);
  game->OnFinishFight.Add<&FinaleController::FinaleFinished>(this);
}

void FinaleController::StartFinale(float powerLevel) {
  if (finaleStarted || !canStartFinale) return;
  // Raised before levelPower and finaleStarted change, so listeners still see the old values.
  OnStartFinale.Raise();
  levelPower = powerLevel;
  finaleStarted = true;
  canStartFinale = false;
  eng::Current().trace.Write("moment", {{"name", "FinaleStart"}, {"levelPower", levelPower}});
  routine_ = StartCoroutine(FinaleRoutine());
}

eng::Routine FinaleController::FinaleRoutine() {
  co_await eng::Until([this] { return finalFinish; });
  StopFinale();
}

void FinaleController::StopFinale() {
  // Cleared before the event, so Update leaves hitPower alone from here on. The value is kept,
  // since Boss reads TotalPower for its flight.
  finaleStarted = false;
  eng::Current().trace.Write(
      "moment", {{"name", "FinaleStop"}, {"hitPower", hitPower}, {"totalPower", TotalPower()}});
  OnStopFinale.Raise();
}

void FinaleController::FinaleFinished() {
  finalFinish = true;
}

void FinaleController::OnLevelLoaded(int /*level*/) {
  // A finale still waiting for its fight belongs to the level that has gone:
  // it must not stop (and move the walls of) the new one.
  if (routine_) StopCoroutine(routine_);
  routine_ = {};
  hitPower = 0.0f;
  finaleStarted = false;
  canStartFinale = true;
  finalFinish = false;
}

void FinaleController::UserTap() {
  if (NewPress()) SetHitPower(hitPower + tapPower);
}

void FinaleController::PowerDecrease() {
  SetHitPower(hitPower - powerDecreaseSpeed * eng::GameTime().deltaTime);
}

void FinaleController::Update() {
  if (!finaleStarted) return;
  UserTap();
  // Draining after the tap means a full bar does not stay at 1: with a 0.02 s frame it ends at 1 -
  // 0.3 × 0.02 = 0.994.
  PowerDecrease();
  OnHitPowerUpdate.Raise(hitPower);
}
