#include "engine/Input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace eng {

namespace {

// A whole word as a number: "12" is one, "12x" and "" are not.
template <class Number>
bool WholeWord(const std::string& word, Number& out) {
  const char* end = word.data() + word.size();
  if constexpr (std::is_floating_point_v<Number>) {
    // The browser build's C++ library reads only whole numbers with from_chars.
    // As from_chars: no leading space or plus sign, no hexadecimal.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0])) || word[0] == '+' ||
        word.find_first_of("xX") != std::string::npos)
      return false;
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(word.c_str(), &stop);
    if (stop != end || errno == ERANGE || !std::isfinite(v) ||
        std::fabs(v) > std::numeric_limits<Number>::max())
      return false;
    out = static_cast<Number>(v);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

}  // namespace

std::vector<ScriptedPointer> ParseInputScript(const std::string& text, const std::string& name) {
  std::vector<ScriptedPointer> out;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::int64_t lastFrame = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(name + ":" + std::to_string(lineNo) + ": " + what);
    };
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string w; split >> w;) words.push_back(w);
    if (words.empty()) continue;  // blank or comment line
    if (words.size() > 4) fail("unexpected \"" + words[4] + "\" after the event");
    ScriptedPointer p;
    if (words.size() < 4 || !WholeWord(words[0], p.frame) || !WholeWord(words[2], p.design.x) ||
        !WholeWord(words[3], p.design.y) || !std::isfinite(p.design.x) ||
        !std::isfinite(p.design.y))
      fail("expected FRAME down|move|up X Y");
    const std::string& kind = words[1];
    if (kind == "down")
      p.type = PointerEvent::Type::Down;
    else if (kind == "move")
      p.type = PointerEvent::Type::Move;
    else if (kind == "up")
      p.type = PointerEvent::Type::Up;
    else
      fail("unknown event \"" + kind + "\"");
    if (p.frame < 0) fail("frame " + words[0] + " is before the first frame");
    if (p.frame < lastFrame)
      fail("frame " + words[0] + " comes after frame " + std::to_string(lastFrame) +
           ": frames must not go backwards");
    lastFrame = p.frame;
    out.push_back(p);
  }
  return out;
}

std::vector<ScriptedPointer> ReadInputScript(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw std::runtime_error(path + ": cannot open the input script");
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseInputScript(ss.str(), path);
}

void Input::SetScreenSize(int width, int height) {
  screen_ = {width, height};
}

void Input::SetScript(std::vector<ScriptedPointer> script) {
  script_ = std::move(script);
  scriptAt_ = 0;
}

glm::vec2 Input::FromDesign(glm::vec2 d) const {
  return {d.x * static_cast<float>(screen_.x) / kDesignWidth,
          (kDesignHeight - d.y) * static_cast<float>(screen_.y) / kDesignHeight};
}

void Input::BeginFrame(std::int64_t frame) {
  while (scriptAt_ < script_.size() && script_[scriptAt_].frame <= frame) {
    const ScriptedPointer& s = script_[scriptAt_++];
    queue_.push_back(PointerEvent{s.type, FromDesign(s.design), true});
  }
  down_ = up_ = false;
  presses_.clear();
  for (const PointerEvent& e : queue_) {
    if (e.touch) {
      ApplyFinger(e);
      continue;
    }
    // While a finger is on the screen, the mouse does not move the pointer.
    if (touching_ || !fingers_.empty()) continue;
    position_ = e.position;
    switch (e.type) {
      case PointerEvent::Type::Down:
        down_ = true;
        held_ = true;
        presses_.push_back(e.position);
        break;
      case PointerEvent::Type::Up:
        if (held_) up_ = true;
        held_ = false;
        break;
      case PointerEvent::Type::Move:
        break;
    }
  }
  queue_.clear();
}

void Input::ApplyFinger(const PointerEvent& e) {
  auto it = std::find(fingers_.begin(), fingers_.end(), e.finger);
  switch (e.type) {
    case PointerEvent::Type::Down:
      if (it != fingers_.end()) {  // already down: a repeated event only moves it
        if (touching_ && e.finger == primaryFinger_) position_ = e.position;
        return;
      }
      fingers_.push_back(e.finger);
      presses_.push_back(e.position);
      if (touching_) return;  // another finger is the primary pointer
      // The first finger becomes the primary pointer; if the mouse was held,
      // the finger takes the press over without a second "down".
      if (!held_) down_ = true;
      held_ = true;
      touching_ = true;
      primaryFinger_ = e.finger;
      position_ = e.position;
      break;
    case PointerEvent::Type::Move:
      if (touching_ && e.finger == primaryFinger_) position_ = e.position;
      break;
    case PointerEvent::Type::Up:
      if (it == fingers_.end()) return;
      fingers_.erase(it);
      if (!touching_ || e.finger != primaryFinger_) return;
      // Other fingers still down do not take over: the press has ended.
      position_ = e.position;
      if (held_) up_ = true;
      held_ = false;
      touching_ = false;
      break;
  }
}

}  // namespace eng
