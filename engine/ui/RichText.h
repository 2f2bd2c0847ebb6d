#pragma once
// Rich-text markup of user-interface text.
//
//   <color=#rrggbb>..</color>   also #rrggbbaa, a quoted value, or a name:
//                               black, blue, green, orange, purple, red, white, yellow
//   <b>..</b>                   bold
//   <link="id">..</link>        a link (also <link=id>); its characters can be hit
// Tags nest; a closing tag ends the innermost open tag of its kind, and one
// with nothing open is dropped. Anything else between < and > (or a < without
// a >) is shown as written. A coloured span keeps the text's alpha times the
// tag's.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct RichChar {
  std::uint32_t codepoint = 0;
  glm::vec4 color{1.0f};
  bool bold = false;
  int link = -1;  ///< index into RichText::links, or -1
};

struct RichText {
  std::vector<RichChar> chars;
  std::vector<std::string> links;  ///< ids, in the order the links open
};

/// `rich` false takes every character literally.
RichText ParseRichText(const std::string& text, glm::vec4 baseColor, bool baseBold,
                       bool rich = true);

/// "#rrggbb", "#rrggbbaa" or a colour name into `out`; false if it is none of them.
bool ParseColorValue(const std::string& value, glm::vec4& out);

}  // namespace eng
