#pragma once
// A debug panel for testers: a small "QA" button opens a panel with a level
// field, a digit pad and a load button; load plays the typed level at once
// (no advertisement, no end-of-level step).
//
// Testers only: the console shows in development builds, and in a release
// build only when the runner is started with --qa. Elsewhere its button is
// switched off and the console does nothing.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class QAConsole : public eng::Component {
 public:
  static constexpr std::size_t kMaxDigits = 6;

  eng::Ref<eng::Button> showQAConsoleButton;
  eng::Ref<eng::GameObject> qaPanel;    ///< shown while the console is open
  eng::Ref<eng::Text> levelInputField;  ///< shows the typed level
  eng::Ref<eng::Button> loadLevelButton;
  bool isOpen = false;
  /// The digit pad: button i types digit i.
  std::vector<eng::Ref<eng::Button>> digitButtons;
  eng::Ref<eng::Button> eraseButton;

  /// The text typed in the level field.
  std::string levelInputText;

  /// Whether testers' tools show in this run: a development build, or --qa.
  static bool Allowed();
  static void SetAllowed(bool allowed);
  /// What Allowed() is without --qa: true in development builds.
  static bool BuildAllows();

  void Start() override;
  void OnDestroy() override;

  /// Toggles the panel.
  void OpenConsole();
  /// Jumps to the typed level; a text that is not a whole number of at least 1
  /// is refused and the panel stays open.
  void LoadLevel();
  /// The digit pad: appends a digit (up to kMaxDigits) or takes the last one away.
  void Type(int digit);
  void Erase();

  /// The typed level, or false when the text is not a whole number >= 1.
  static bool ParseLevel(const std::string& text, int& level);

 private:
  void ShowText();
  bool bound_ = false;
};
