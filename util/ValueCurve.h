#pragma once
// A value curve made of keyframes: maps a time to a value. Between two keys
// the curve is a cubic Hermite segment shaped by the keys' tangents; before the
// first key and after the last it holds the end value.

#include <utility>
#include <vector>

class ValueCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope arriving at this key
    float outTangent = 0;  ///< slope leaving this key
  };

  ValueCurve() = default;
  /// `keys` in increasing time order.
  explicit ValueCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

  const std::vector<Key>& keys() const { return keys_; }
  /// The curve's value at `t`; 0 for a curve without keys.
  float Evaluate(float t) const;

 private:
  std::vector<Key> keys_;
};
