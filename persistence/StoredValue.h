#pragma once
// An observable persisted cell. Setting a new value asks the save system to
// write and then tells the subscribers; setting the value it already holds
// does nothing at all. Stored in the saved data as {"value": v}.

#include <string>
#include <utility>

#include "engine/Event.h"

namespace stored_value_detail {
/// Asks the save system for a throttled write (declared here, defined with it).
void RequestSave();
/// Records the change in the run's trace.
void TraceWrite(const std::string& name, int v);
void TraceWrite(const std::string& name, bool v);
}  // namespace stored_value_detail

template <class T>
class StoredValue {
 public:
  StoredValue() : value() {}
  explicit StoredValue(T v) : value(std::move(v)) {}
  StoredValue(const StoredValue&) = delete;
  StoredValue& operator=(const StoredValue&) = delete;

  /// Raised with the new value after each effective change.
  eng::Event<T> OnValueChanged;

  T Value() const { return value; }
  void SetValue(T v) {
    if (v == value) return;
    value = v;
    if (!traceName_.empty()) stored_value_detail::TraceWrite(traceName_, value);
    stored_value_detail::RequestSave();
    OnValueChanged.Raise(v);
  }

  /// The name this cell carries in the trace ("Game.Coins").
  void SetTraceName(std::string name) { traceName_ = std::move(name); }

  /// Persisted under "value". Rule: written only through SetValue while the
  /// game runs, so every change is saved and notified.
  T value;

 private:
  std::string traceName_;
};
