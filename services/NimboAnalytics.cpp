/*
 * Hands progression and design events to PublisherKit, each under its method's name with the
 * arguments in signature order.
 */
#include "services/NimboAnalytics.h"

#include <nlohmann/json.hpp>

#include "services/PublisherKit.h"

void NimboAnalytics::NewProgressionEvent(const std::string& typeEvent, const std::string& level,
                                         const std::string& subLevel, int score) {
  // The score stays a number among strings: starting level 3 records "Start", "3", "" and -1.
  PublisherKit::Record("NimboAnalytics.NewProgressionEvent", {typeEvent, level, subLevel, score});
}

void NimboAnalytics::NewDesignEvent(const std::string& eventId, const std::string& value) {
  PublisherKit::Record("NimboAnalytics.NewDesignEvent", {eventId, value});
}
