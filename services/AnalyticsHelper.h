#pragma once
// Level progression reports to analytics, numbered by the analytics level
// counter (preference "AH_GA_Level", 1 when absent, +1 per reported win).

#include <string>

class AnalyticsHelper {
 public:
  static constexpr const char* LevelKey = "AH_GA_Level";

  /// Initialises analytics for this app run.
  static void Init();
  static void StartLevel();
  /// Reports the started level as completed (once) and advances the counter.
  static void CompleteLevel();
  /// Reports the started level as failed (once); the counter stays.
  static void FailLevel();

  static bool levelWasStarted() { return _levelWasStarted; }

 private:
  static int GetCurrentLevelIndex();
  static std::string GetCurrentLevelName();
  static void IncrementLevel();
  static void Console(const std::string& key, const std::string& value);

  static inline bool _levelWasStarted = false;
};
