#pragma once
// The analytics SDK behind the kit (local stand-in; see PublisherKit).

class AnalyticsSdk {
 public:
  static void Initialize();
};
