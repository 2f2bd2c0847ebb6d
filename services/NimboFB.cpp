/*
 * Builds custom-scheme deep links from the account constants; each link call is recorded with the
 * kit before the address is handed to the system to open.
 */
#include "services/NimboFB.h"

#include "engine/platform/System.h"
#include "services/PublisherKit.h"

std::string NimboFB::InstagramLink() {
  return std::string("instagram://user?username=") + kInstagramAccount;
}

std::string NimboFB::TwitterLink() {
  return std::string("twitter://user?id=") + kTwitterAccountId;
}

void NimboFB::LinkToInstagram() {
  PublisherKit::Record("NimboFB.LinkToInstagram");
  eng::OpenURL(InstagramLink());
}

void NimboFB::LinkToTwitter() {
  PublisherKit::Record("NimboFB.LinkToTwitter");
  eng::OpenURL(TwitterLink());
}
