#pragma once
// The run's trace: one JSON object per line for each notable moment (events
// raised, values stored, preference writes, ad and analytics calls, logs).
// Lines carry the frame number and the game time, so the same input gives the
// same trace byte for byte.
//
//   {"frame":2,"time":0.033333,"kind":"event","name":"OnLevelStartLoading","payload":1}

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Event.h"

namespace eng {

class Trace {
 public:
  /// Writes to `out` (not owned); null turns file output off.
  void SetOutput(std::FILE* out) { out_ = out; }
  /// Keeps lines in memory too (tests read them back).
  void SetCapture(bool on) { capture_ = on; }
  bool Enabled() const { return out_ != nullptr || capture_; }

  /// Records one moment; `fields` are merged after frame, time and kind.
  void Write(const std::string& kind, nlohmann::ordered_json fields);

  using Observers = eng::Event<const std::string&, const nlohmann::ordered_json&>;
  /// Raised after every Write with its kind and fields, whether or not the
  /// lines are kept: the moments the trace records are the ones a run reacts to.
  Observers onWrite;

  const std::vector<std::string>& lines() const { return lines_; }
  void ClearCaptured() { lines_.clear(); }
  void Flush();

 private:
  void Keep(const std::string& kind, const nlohmann::ordered_json& fields);
  std::FILE* out_ = nullptr;
  bool capture_ = false;
  std::vector<std::string> lines_;
};

}  // namespace eng
