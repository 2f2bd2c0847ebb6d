#pragma once
// The social-network SDK behind the kit (local stand-in; see PublisherKit).
// Initialising completes on the next frame.

#include <functional>

class SocialSdk {
 public:
  static bool IsInitialized();
  static void Init(std::function<void()> onInitialized);
  static void ActivateApp();
  /// A new app run starts uninitialised.
  static void Reset();
};
