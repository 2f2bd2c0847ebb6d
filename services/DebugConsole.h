#pragma once
// The on-screen debug log window of development builds (local stand-in): its
// entries go to the trace as kind "console".

#include <string>

class DebugConsole {
 public:
  static void Log(const std::string& key, const std::string& value, const std::string& category,
                  const std::string& color);
};
