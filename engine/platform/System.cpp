/*
 * Decides whether an address may be handed to the system, hands it over, and tells the rest of the
 * platform code whether it is running headless. OpenURL takes its verdict from UrlRefusal, skips
 * the system call when IsHeadless says so, and traces the outcome if an engine exists.
 */
#include "engine/platform/System.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace eng {

namespace {
bool g_forceHeadless = false;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool IsHeadless() {
  if (g_forceHeadless) return true;
  if (const char* d = std::getenv("SDL_VIDEODRIVER");
      d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0))
    return true;
  // Until SDL video is initialised the answer is true, so it can change during a run.
  return SDL_WasInit(SDL_INIT_VIDEO) == 0;
}

// Passing false only lifts the override; the environment and SDL's video state still decide.
void SetHeadless(bool on) {
  g_forceHeadless = on;
}

std::string UrlRefusal(const std::string& url) {
  if (url.empty()) return "empty";
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7F) return "control character";
    if (c == ' ') return "whitespace";
    if (c >= 0x80) return "not ASCII";
  }
  // scheme = letter *(letter / digit / "+" / "-" / ".") ":"
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return "no scheme";
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = url[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return "no scheme";
  }
  // Lowercased so that "JavaScript:" matches the list too. Schemes ignore case.
  const std::string scheme = Lower(url.substr(0, colon));
  for (const char* banned : {"file", "javascript", "data", "vbscript"})
    if (scheme == banned) return "scheme not allowed";
  // A scheme alone is not enough: "mailto:a" stops here. Past this check, colon + 3 is within the
  // string, so the substr below cannot throw.
  if (url.compare(colon, 3, "://") != 0) return "not an address";
  const std::string rest = url.substr(colon + 3);
  if ((scheme == "http" || scheme == "https") &&
      (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#'))
    return "no host";
  if (rest.empty()) return "not an address";
  return "";
}

bool OpenURL(const std::string& url) {
  const std::string why = UrlRefusal(url);
  bool ok = why.empty();
  bool opened = false;
  // When headless, an accepted address still returns true, with "opened" false in the trace.
  if (ok && !IsHeadless()) {
    opened = SDL_OpenURL(url.c_str()) == 0;
    if (!opened) {
      LogWarning(std::string("The system could not open the address: ") + SDL_GetError());
      // Only the result changes; why stays empty, so the trace shows a system failure as not
      // refused and not opened.
      ok = false;
    }
  }
  if (Engine::HasCurrent()) {
    // In the order of the names, as the trace has always had them.
    Trace& trace = Engine::Current().trace;
    if (why.empty())
      trace.Write("openurl", {{"opened", opened}, {"refused", false}, {"url", url}});
    else
      trace.Write("openurl",
                  {{"opened", opened}, {"reason", why}, {"refused", true}, {"url", url}});
  }
  return ok;
}

}  // namespace eng
