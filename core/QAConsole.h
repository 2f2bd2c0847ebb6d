#pragma once
// A debug panel for testers: type a level number, press load, play that level
// at once (no advertisement, no end-of-level step).

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"

class QAConsole : public eng::Component {
 public:
  eng::Ref<eng::GameObject> qaPanel;  ///< shown while the console is open
  bool isOpen = false;

  /// The text typed in the level field.
  std::string levelInputText;

  /// Toggles the panel.
  void OpenConsole();
  /// Jumps to the typed level; a text that is not a whole number of at least 1
  /// is refused and the panel stays open.
  void LoadLevel();

  /// The typed level, or false when the text is not a whole number >= 1.
  static bool ParseLevel(const std::string& text, int& level);
};
