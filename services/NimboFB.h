#pragma once
// The kit's social profile links (local stand-in; see PublisherKit): each call
// is recorded and the publisher's profile is opened through the app's deep
// link by the system's handler.

#include <string>

class NimboFB {
 public:
  /// The publisher's accounts, settings of the kit.
  static constexpr const char* kInstagramAccount = "runnerstudio.games";
  static constexpr const char* kTwitterAccountId = "1583005123456789012";

  static std::string InstagramLink();
  static std::string TwitterLink();

  static void LinkToInstagram();
  static void LinkToTwitter();
};
