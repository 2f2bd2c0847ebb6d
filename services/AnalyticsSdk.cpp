/*
 * Passes the initialisation call to PublisherKit as a named record.
 */
#include "services/AnalyticsSdk.h"

#include "services/PublisherKit.h"

void AnalyticsSdk::Initialize() {
  PublisherKit::Record("AnalyticsSdk.Initialize");
}
