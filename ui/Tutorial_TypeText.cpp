/*
 * Types a text out one character per tick. Play saves the string in whole_, empties the shown text
 * and lets a repeater append to it; typing_ marks that whole_ still has to be put back, which
 * RestoreText does when Stop or another Play cuts the run short.
 */
#include "ui/Tutorial_TypeText.h"

#include <utility>
#include <vector>

#include "engine/Registry.h"
#include "util/CoroutineTemplate.h"

namespace eng {
template <>
struct EnumNames<Tutorial_TypeText::TimeType> {
  static constexpr std::pair<const char*, Tutorial_TypeText::TimeType> table[] = {
      {"TimeForEachChar", Tutorial_TypeText::TimeType::TimeForEachChar},
      {"FullTime", Tutorial_TypeText::TimeType::FullTime}};
};
}  // namespace eng

ENG_COMPONENT(Tutorial_TypeText, f("text", &Tutorial_TypeText::text);
              f("time", &Tutorial_TypeText::time); f("timeType", &Tutorial_TypeText::timeType););

namespace {

// The characters of a UTF-8 text, each as its own byte sequence.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    // Bytes of the form 10xxxxxx continue a character, so a two-byte letter stays one entry and is
    // not shown half typed.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

void Tutorial_TypeText::Play() {
  RestoreText();  // a play cut short by another play
  TutorialItem::Play();
  // Read only after RestoreText, or a half-typed text would be saved as the whole.
  whole_ = text->text;
  std::vector<std::string> chars = Characters(whole_);
  const int count = static_cast<int>(chars.size());
  text->text.clear();
  // FullTime with time 1 and 4 characters waits 0.25 seconds for each; the count test keeps an
  // empty text from dividing by zero.
  const float perChar =
      timeType == TimeType::FullTime && count > 0 ? time / static_cast<float>(count) : time;
  typing_ = true;
  CoroutineTemplate::RepeatCoroutine(
      this, count, perChar, [this, chars = std::move(chars)](int i) { text->text += chars[i]; },
      [this] { typing_ = false; });
}

void Tutorial_TypeText::Stop() {
  RestoreText();
  TutorialItem::Stop();
}

void Tutorial_TypeText::RestoreText() {
  if (!typing_) return;
  typing_ = false;
  if (text) text->text = whole_;
}
