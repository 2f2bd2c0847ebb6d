/*
 * Splits marked-up text into styled characters and a list of link values. ParseRichText gathers
 * raw bytes in a buffer and flushes them, with the style then in force, just before a recognised
 * tag changes that style. Colours and links are stacks and bold is a counter, so tags may nest,
 * and closing one kind does not disturb the others.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <utility>

#include "engine/ui/Font.h"

namespace eng {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

bool ParseColorValue(const std::string& value, glm::vec4& out) {
  static const std::pair<const char*, glm::vec4> kNames[] = {
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"green", {0, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},
      {"purple", {0.627f, 0.125f, 0.941f, 1}},
      {"red", {1, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}}};
  for (auto& [name, c] : kNames)
    if (value == name) {
      out = c;
      return true;
    }
  // Takes #RRGGBB or #RRGGBBAA. Without the last pair alpha stays 1, so #FF8000 gives (1, 128 /
  // 255, 0, 1). On failure out is left untouched.
  if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return false;
  glm::vec4 c(1.0f);
  for (std::size_t i = 0; i * 2 + 1 < value.size(); ++i) {
    const int hi = HexDigit(value[1 + i * 2]), lo = HexDigit(value[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = c;
  return true;
}

RichText ParseRichText(const std::string& text, glm::vec4 baseColor, bool baseBold, bool rich) {
  RichText out;
  std::vector<glm::vec4> colors;
  int boldDepth = 0;
  std::vector<int> links;
  std::string literal;  // bytes waiting to be decoded with the current style

  auto flush = [&] {
    if (literal.empty()) return;
    RichChar rc;
    // The innermost colour replaces the base colour, but its alpha is multiplied by the base
    // alpha, so fading the whole text fades coloured parts too: 0.5 in the tag and 0.5 in the base
    // give 0.25.
    if (!colors.empty())
      rc.color = glm::vec4(glm::vec3(colors.back()), colors.back().w * baseColor.w);
    else
      rc.color = baseColor;
    rc.bold = baseBold || boldDepth > 0;
    rc.link = links.empty() ? -1 : links.back();
    for (std::uint32_t cp : DecodeUtf8(literal)) {
      rc.codepoint = cp;
      out.chars.push_back(rc);
    }
    literal.clear();
  };

  for (std::size_t i = 0; i < text.size();) {
    const std::size_t close = rich && text[i] == '<' ? text.find('>', i + 1) : std::string::npos;
    if (close == std::string::npos) {
      // Bytes are collected undecoded so that a multi-byte character reaches DecodeUtf8 whole.
      literal += text[i++];
      continue;
    }
    const std::string tag = text.substr(i + 1, close - i - 1);
    const std::size_t eq = tag.find('=');
    std::string name = tag.substr(0, eq);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string value = eq == std::string::npos ? "" : Unquote(tag.substr(eq + 1));
    bool known = true;
    glm::vec4 c;
    if (name == "b" && eq == std::string::npos) {
      flush();
      ++boldDepth;
    } else if (name == "/b") {
      flush();
      // A closing tag without an opening one is swallowed, and the counter must not go below zero
      // or a later opening tag would have no effect.
      if (boldDepth > 0) --boldDepth;
    } else if (name == "color" && eq != std::string::npos && ParseColorValue(value, c)) {
      flush();
      colors.push_back(c);
    } else if (name == "/color") {
      flush();
      if (!colors.empty()) colors.pop_back();
    } else if (name == "link" && eq != std::string::npos) {
      flush();
      // The index is taken before the value is appended, so it is the position the value is about
      // to get.
      links.push_back(static_cast<int>(out.links.size()));
      out.links.push_back(value);
    } else if (name == "/link") {
      flush();
      if (!links.empty()) links.pop_back();
    } else {
      known = false;
    }
    if (known) {
      i = close + 1;
    } else {
      // Consuming just the '<' keeps later tags working: in "a < b <b>x</b>" the first '<' pairs
      // with the '>' of <b> and is unknown, yet <b> is still found afterwards.
      literal += text[i++];  // shown as written; scanning goes on after the '<'
    }
  }
  // Text after the last tag is still in the buffer; styles left open apply up to the end.
  flush();
  return out;
}

}  // namespace eng
