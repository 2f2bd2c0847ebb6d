#pragma once
// The kit's analytics calls (local stand-in; see PublisherKit).

#include <string>

class NimboAnalytics {
 public:
  static void NewProgressionEvent(const std::string& typeEvent, const std::string& level,
                                  const std::string& subLevel, int score);
};
