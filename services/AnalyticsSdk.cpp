#include "services/AnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include "services/PublisherKit.h"

void AnalyticsSdk::Initialize() {
  PublisherKit::Record("AnalyticsSdk.Initialize", nlohmann::json::array());
}
