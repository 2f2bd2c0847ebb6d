#pragma once
// Our local stand-in for the publisher's services kit (advertising, analytics,
// social SDKs). The real kit lives outside the game; this one keeps its
// contracts so the game can be played and tested without it, and records every
// call it receives, with its arguments, in the trace and in analytics.jsonl in
// the save folder.
//
// Its advertising behaviour is chosen at start-up (`runner --ads MODE`):
//   fill               every advertisement loads, shows and succeeds (default)
//   nofill             nothing loads: interstitials fail at once, no rewarded is ready
//   rewarded-fail      rewarded advertisements are ready but end in "fail"
//   rewarded-notready  no rewarded advertisement is ever ready
//   double-callback    like fill, but every completion is reported twice (a kit fault)

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

enum class AdsMode { Fill, NoFill, RewardedFail, RewardedNotReady, DoubleCallback };

class PublisherKit {
 public:
  /// Parses a mode name; false for an unknown one.
  static bool ParseMode(const std::string& name, AdsMode& out);
  static const char* ModeName(AdsMode mode);

  /// Sets the behaviour and the folder of analytics.jsonl ("" = no file).
  static void Configure(AdsMode mode, const std::string& logFolder);
  static AdsMode mode();

  /// Records one call the kit received.
  static void Record(std::string_view call, const nlohmann::json& args);
  /// Records one call the kit received with no arguments.
  static void Record(std::string_view call);
  /// Runs `fn` after `seconds` of real time, on the game's loop (at least one frame later).
  static void After(double seconds, std::function<void()> fn);

  /// How long a shown advertisement stays on screen, seconds.
  static constexpr double kShowSeconds = 1.0;
};
