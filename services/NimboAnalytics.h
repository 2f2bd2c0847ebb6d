#pragma once
// The kit's analytics calls (local stand-in; see PublisherKit).

#include <string>

class NimboAnalytics {
 public:
  static void NewProgressionEvent(const std::string& typeEvent, const std::string& level,
                                  const std::string& subLevel, int score);
  /// A design event: an id (such as "InstagramButton") and a value.
  static void NewDesignEvent(const std::string& eventId, const std::string& value);
};
