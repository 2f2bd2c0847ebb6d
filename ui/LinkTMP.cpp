/*
 * Takes a click to the browser in steps: the text gives the link id under the pointer, AddressOf
 * turns the id into an address or refuses it, and OpenLink opens what is left. SchemeOf tells
 * AddressOf whether the id already names a scheme.
 */
#include "ui/LinkTMP.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/platform/System.h"
#include "ui/TextFormat.h"

ENG_COMPONENT(LinkTMP, f("textMessage", &LinkTMP::textMessage););

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/// The scheme the id starts with ("" when none): letters, digits, '+', '-'
/// and '.' up to a colon that is not the start of a port number.
std::string SchemeOf(const std::string& id) {
  const std::size_t colon = id.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(id[0]))) return "";
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    // A slash before the colon ends the search, so "example.com/a:b" has no scheme and gets https.
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  // "example.com:8080/path" is a host with a port, not a scheme.
  std::size_t digits = colon + 1;
  while (digits < id.size() && std::isdigit(static_cast<unsigned char>(id[digits]))) ++digits;
  if (digits > colon + 1 &&
      (digits == id.size() || id[digits] == '/' || id[digits] == '?' || id[digits] == '#'))
    return "";
  return Lower(id.substr(0, colon));
}

}  // namespace

std::string LinkTMP::AddressOf(const std::string& id) {
  if (id.empty()) return "";
  for (unsigned char c : id)
    if (std::isspace(c) || c < 0x20 || c == 0x7F) return "";
  const std::string scheme = SchemeOf(id);
  if (scheme.empty()) return "https://" + id;
  if (scheme == "http" || scheme == "https") return id;
  // A scheme other than the two web ones, such as "mailto", ends here.
  return "";
}

void LinkTMP::OnPointerClick(eng::PointerEventData& e) {
  if (!textMessage) return;
  OpenLink(textMessage->LinkAt(e.position));
}

bool LinkTMP::OpenLink(const std::string& id) {
  if (id.empty()) return false;
  const std::string address = AddressOf(id);
  if (address.empty() || !eng::IsOpenableUrl(address)) {
    eng::LogWarning(TextFormat::Format("Link refused: {0}", id));
    return false;
  }
  eng::Log(TextFormat::Format("Open link {0}", id));
  return eng::OpenURL(address);
}
