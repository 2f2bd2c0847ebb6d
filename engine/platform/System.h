#pragma once
// System services: opening web addresses and app deep links.
//
// OpenURL hands a plain address to the system's handler (SDL_OpenURL; never a
// shell). It refuses anything else: an empty address, control characters,
// spaces or bytes beyond ASCII (an address must be percent-encoded), no
// scheme, the schemes file:, javascript:, data: and vbscript:, http and https
// without "://" and a host, and other (app) schemes without "://" (so
// "instagram://user?username=x" and "twitter://user?id=1" pass). Each request
// is traced: {"kind":"openurl","url":URL,"refused":false,"opened":true}, with
// "reason" when refused. Headless runs record the request without opening it.

#include <string>

namespace eng {

/// Why `url` may not be opened, or "" when it may.
std::string UrlRefusal(const std::string& url);
inline bool IsOpenableUrl(const std::string& url) {
  return UrlRefusal(url).empty();
}

/// Opens `url` in the system handler; false when refused (or the system failed).
bool OpenURL(const std::string& url);

/// Headless: the environment says SDL_VIDEODRIVER=offscreen or dummy, SDL has
/// no video, or SetHeadless(true) was called. Nothing is opened or played then.
bool IsHeadless();
void SetHeadless(bool on);

}  // namespace eng
