/*
 * Reports level starts, wins and losses, and keeps the level counter in the preferences.
 * StartLevel opens a level and the first CompleteLevel or FailLevel closes it, so an end without a
 * start, or a second end, sends nothing. Init closes an open level, so it belongs before the first
 * StartLevel.
 */
#include "services/AnalyticsHelper.h"

#include "engine/Engine.h"
#include "services/AnalyticsSdk.h"
#include "services/DebugConsole.h"
#include "services/NimboAnalytics.h"
#include "services/SocialSdk.h"

void AnalyticsHelper::Init() {
  _levelWasStarted = false;  // not persisted: every app run starts without an open level
  AnalyticsSdk::Initialize();
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
  } else {
    // Static, so the callable still exists if it is run after Init has returned.
    static const auto onInitialized = [] { SocialSdk::ActivateApp(); };
    SocialSdk::Init(onInitialized);
  }
  Console("Init", "");
}

void AnalyticsHelper::StartLevel() {
  _levelWasStarted = true;
  Console("StartLevel", GetCurrentLevelName());
  NimboAnalytics::NewProgressionEvent("Start", std::to_string(GetCurrentLevelIndex()), "", -1);
}

void AnalyticsHelper::CompleteLevel() {
  if (!_levelWasStarted) return;
  Console("CompleteLevel", GetCurrentLevelName());
  NimboAnalytics::NewProgressionEvent("Complete", std::to_string(GetCurrentLevelIndex()), "", -1);
  // Comes after the report, which has to carry the number of the level just won: with the counter
  // at 4, "4" is sent and 5 is stored.
  IncrementLevel();
  _levelWasStarted = false;
}

void AnalyticsHelper::FailLevel() {
  if (!_levelWasStarted) return;
  Console("FailLevel", GetCurrentLevelName());
  NimboAnalytics::NewProgressionEvent("Fail", std::to_string(GetCurrentLevelIndex()), "", -1);
  _levelWasStarted = false;
}

int AnalyticsHelper::GetCurrentLevelIndex() {
  return eng::Current().prefs().GetInt(LevelKey, 1);
}

std::string AnalyticsHelper::GetCurrentLevelName() {
  return "Level_" + std::to_string(GetCurrentLevelIndex());
}

void AnalyticsHelper::IncrementLevel() {
  eng::Prefs& prefs = eng::Current().prefs();
  prefs.SetInt(LevelKey, GetCurrentLevelIndex() + 1);
  // Flushed with each win instead of being left to a later save.
  prefs.Flush();
}

void AnalyticsHelper::Console(const std::string& key, const std::string& value) {
  DebugConsole::Log(key, value, "Analytics", "green");
}
