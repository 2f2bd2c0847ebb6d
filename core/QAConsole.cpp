#include "core/QAConsole.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/GameC.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "persistence/SLS.h"

ENG_COMPONENT(QAConsole, f("qaPanel", &QAConsole::qaPanel); f("isOpen", &QAConsole::isOpen););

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
  errno = 0;
  long long v = std::strtoll(digits.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  if (v < 1) return false;  // no level has a number below 1
  level = static_cast<int>(v);
  return true;
}

void QAConsole::OpenConsole() {
  isOpen = !isOpen;
  if (qaPanel) qaPanel->SetActive(isOpen);
}

void QAConsole::LoadLevel() {
  int level = 0;
  if (!ParseLevel(levelInputText, level)) return;
  GameC* game = GameC::Instance();
  if (!game->BeginLevelChange("QA level jump")) return;
  isOpen = false;
  if (qaPanel) qaPanel->SetActive(false);
  SLS::Data().Game.Level.SetValue(level);
  game->LoadLevel();
}
