#pragma once
// The run's trace: one JSON object per line for each notable moment (events
// raised, values stored, preference writes, ad and analytics calls, logs).
// Lines carry the frame number and the game time, so the same input gives the
// same trace byte for byte.
//
//   {"frame":2,"time":0.033333,"kind":"event","name":"OnLevelStartLoading","payload":1}
//
// A moment's fields are a braced list of (name, value) pairs, written straight
// into the trace's one line buffer: recording a moment makes no heap
// allocation, and with no trace kept nothing is written at all.
//
//   trace.Write("moment", {{"name", "Leap"}, {"degrees", angle}});

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Event.h"

namespace eng {

/// One field value: text, a whole number, a number, true/false or any JSON.
/// It copies nothing (text and JSON are read where they lie), so it lives no
/// longer than the Write it is given to. JSON that is text, a number or
/// true/false is read as that.
class TraceValue {
 public:
  enum class Kind { Text, Int, Unsigned, Float, Bool, Null, Json, OrderedJson };

  TraceValue(const char* text) : TraceValue(std::string_view(text)) {}
  TraceValue(const std::string& text) : TraceValue(std::string_view(text)) {}
  TraceValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
  template <class T>
  requires std::is_same_v<T, bool> TraceValue(T b) : kind_(Kind::Bool), bool_(b) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) TraceValue(T n)
      : kind_(Kind::Int), int_(n) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
      TraceValue(T n)
      : kind_(Kind::Unsigned), unsigned_(n) {}
  template <class T>
  requires std::is_floating_point_v<T> TraceValue(T x)
      : kind_(Kind::Float), float_(static_cast<double>(x)) {}
  TraceValue(const nlohmann::json& j);
  TraceValue(const nlohmann::ordered_json& j);

  Kind kind() const { return kind_; }
  std::string_view text() const { return kind_ == Kind::Text ? text_ : std::string_view(); }
  std::int64_t integer() const { return int_; }
  std::uint64_t unsignedInteger() const { return unsigned_; }
  double number() const { return float_; }
  bool boolean() const { return bool_; }
  const nlohmann::json& json() const { return *json_; }
  const nlohmann::ordered_json& orderedJson() const { return *ordered_; }

 private:
  Kind kind_;
  union {
    std::string_view text_;
    std::int64_t int_;
    std::uint64_t unsigned_;
    double float_;
    bool bool_;
    const nlohmann::json* json_;
    const nlohmann::ordered_json* ordered_;
  };
};

struct TraceField {
  std::string_view name;
  TraceValue value;
};

/// The fields of one moment, in the order written.
class TraceFields {
 public:
  TraceFields(const TraceField* first, std::size_t count) : first_(first), count_(count) {}
  const TraceField* begin() const { return first_; }
  const TraceField* end() const { return first_ + count_; }
  std::size_t size() const { return count_; }
  /// The first field called `name`; null when there is none.
  const TraceValue* Find(std::string_view name) const;
  /// The text of field `name`; empty when there is none or it is not text.
  std::string_view Text(std::string_view name) const;

 private:
  const TraceField* first_;
  std::size_t count_;
};

class Trace {
 public:
  /// Writes to `out` (not owned); null turns file output off.
  void SetOutput(std::FILE* out) { out_ = out; }
  /// Keeps lines in memory too (tests read them back).
  void SetCapture(bool on) { capture_ = on; }
  bool Enabled() const { return out_ != nullptr || capture_; }

  /// Records one moment; `fields` follow frame, time and kind (a field named
  /// "frame", "time" or "kind" takes that key's place instead).
  void Write(std::string_view kind, std::initializer_list<TraceField> fields);

  using Observers = eng::Event<std::string_view, const TraceFields&>;
  /// Raised after every Write with its kind and fields, whether or not the
  /// lines are kept: the moments the trace records are the ones a run reacts to.
  Observers onWrite;

  const std::vector<std::string>& lines() const { return lines_; }
  /// Forgets the kept lines (their storage is used again for the next ones).
  void ClearCaptured();
  void Flush();

 private:
  void Keep(std::string_view kind, const TraceFields& fields);
  std::FILE* out_ = nullptr;
  bool capture_ = false;
  std::vector<std::string> lines_;
  std::vector<std::string> spare_;  // cleared lines, their buffers kept
};

}  // namespace eng
