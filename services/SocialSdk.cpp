/*
 * Keeps one process-wide flag, which Init sets through PublisherKit::After on a later frame and
 * Reset clears.
 */
#include "services/SocialSdk.h"

#include <nlohmann/json.hpp>

#include "services/PublisherKit.h"

namespace {
bool g_initialized = false;
}

bool SocialSdk::IsInitialized() {
  PublisherKit::Record("SocialSdk.IsInitialized", {g_initialized});
  return g_initialized;
}

void SocialSdk::Init(std::function<void()> onInitialized) {
  PublisherKit::Record("SocialSdk.Init");
  PublisherKit::After(0, [onInitialized] {
    // Set before the callback, so that code asking IsInitialized there gets true.
    g_initialized = true;
    if (onInitialized) onInitialized();
  });
}

void SocialSdk::ActivateApp() {
  PublisherKit::Record("SocialSdk.ActivateApp");
}

void SocialSdk::Reset() {
  g_initialized = false;
}
