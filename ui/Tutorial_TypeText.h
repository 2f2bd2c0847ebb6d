#pragma once
// The typed-text hint: its text appears character by character.

#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "ui/TutorialItem.h"

class Tutorial_TypeText : public TutorialItem {
 public:
  enum class TimeType : std::int32_t {
    TimeForEachChar = 0,  ///< `time` is the wait before each character
    FullTime = 1,         ///< `time` is the wait for the whole text
  };

  eng::Ref<eng::Text> text;
  float time = 1.0f;  ///< seconds, per character or for all (timeType)
  TimeType timeType = TimeType::TimeForEachChar;

  /// Clears the text and types its characters back, one after each wait.
  void Play() override;
  /// Hides the hint; a text still being typed is put back whole.
  void Stop() override;

 private:
  void RestoreText();

  std::string whole_;
  bool typing_ = false;
};
