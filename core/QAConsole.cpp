/*
 * Lets a tester type a level number on buttons and jump to it. One flag shared by the whole
 * program gates it, and Start reads that flag once to decide whether to bind the buttons, so
 * SetAllowed has to come before Start. Typed digits gather in levelInputText, which LoadLevel
 * passes through ParseLevel before it stores the level and asks GameC to load it.
 */
#include "core/QAConsole.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/GameC.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "persistence/SLS.h"

ENG_COMPONENT(QAConsole, f("showQAConsoleButton", &QAConsole::showQAConsoleButton);
              f("qaPanel", &QAConsole::qaPanel); f("levelInputField", &QAConsole::levelInputField);
              f("loadLevelButton", &QAConsole::loadLevelButton); f("isOpen", &QAConsole::isOpen);
              f("digitButtons", &QAConsole::digitButtons);
              f("eraseButton", &QAConsole::eraseButton););

namespace {

#ifdef RUNNER_DEV_BUILD
constexpr bool kDevBuild = true;
#else
constexpr bool kDevBuild = false;
#endif

// The static takes the build's value on the first call and keeps whatever SetAllowed writes
// afterwards.
bool& AllowedFlag() {
  static bool allowed = kDevBuild;
  return allowed;
}

}  // namespace

bool QAConsole::BuildAllows() {
  return kDevBuild;
}

bool QAConsole::Allowed() {
  return AllowedFlag();
}

void QAConsole::SetAllowed(bool allowed) {
  AllowedFlag() = allowed;
}

void QAConsole::Start() {
  if (!Allowed()) {
    if (showQAConsoleButton) showQAConsoleButton->gameObject().SetActive(false);
    isOpen = false;
    if (qaPanel) qaPanel->SetActive(false);
    return;
  }
  if (showQAConsoleButton) {
    showQAConsoleButton->gameObject().SetActive(true);
    showQAConsoleButton->onClick.Add<&QAConsole::OpenConsole>(this);
  }
  if (loadLevelButton) loadLevelButton->onClick.Add<&QAConsole::LoadLevel>(this);
  // Buttons past the tenth are ignored, as there is no digit for them. Each lambda copies its own
  // d, and passing this as owner is what lets OnDestroy remove it with RemoveAll.
  for (std::size_t d = 0; d < digitButtons.size() && d < 10; ++d)
    if (digitButtons[d])
      digitButtons[d]->onClick.Add([this, d] { Type(static_cast<int>(d)); }, this);
  if (eraseButton) eraseButton->onClick.Add<&QAConsole::Erase>(this);
  bound_ = true;
  if (qaPanel) qaPanel->SetActive(isOpen);
  ShowText();
}

void QAConsole::OnDestroy() {
  // False when Start stopped at the gate or never ran, so there is nothing to unsubscribe.
  if (!bound_) return;
  if (showQAConsoleButton) showQAConsoleButton->onClick.RemoveAll(this);
  if (loadLevelButton) loadLevelButton->onClick.RemoveAll(this);
  for (auto& b : digitButtons)
    if (b) b->onClick.RemoveAll(this);
  if (eraseButton) eraseButton->onClick.RemoveAll(this);
}

void QAConsole::Type(int digit) {
  // Six digits at most keep the typed number at 999999 or below, well inside an int.
  if (digit < 0 || digit > 9 || levelInputText.size() >= kMaxDigits) return;
  levelInputText.push_back(static_cast<char>('0' + digit));
  ShowText();
}

void QAConsole::Erase() {
  if (!levelInputText.empty()) levelInputText.pop_back();
  ShowText();
}

void QAConsole::ShowText() {
  if (levelInputField) levelInputField->text = levelInputText;
}

// Accepts " +12 " as 12; refuses "1 2", "-" and "12a". On false, level is left untouched.
bool QAConsole::ParseLevel(const std::string& text, int& level) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  std::string digits = text.substr(b, e - b);
  if (digits.empty()) return false;
  std::size_t i = (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
  if (i == digits.size()) return false;
  for (std::size_t j = i; j < digits.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(digits[j]))) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  long long v = std::strtoll(digits.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  if (v < 1) return false;  // no level has a number below 1
  level = static_cast<int>(v);
  return true;
}

void QAConsole::OpenConsole() {
  if (!Allowed()) return;
  isOpen = !isOpen;
  if (qaPanel) qaPanel->SetActive(isOpen);
}

void QAConsole::LoadLevel() {
  if (!Allowed()) return;
  int level = 0;
  if (!ParseLevel(levelInputText, level)) return;
  GameC* game = GameC::Instance();
  // Asked before anything changes: on a refusal the panel, the typed text and the stored level
  // stay as they were.
  if (!game->BeginLevelChange("QA level jump")) return;
  isOpen = false;
  if (qaPanel) qaPanel->SetActive(false);
  levelInputText.clear();
  ShowText();
  // Stored first because LoadLevel takes no number.
  SLS::Data().Game.Level.SetValue(level);
  game->LoadLevel();
}
