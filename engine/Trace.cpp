/*
 * Turns a moment's fields into one JSON line and sends it to a file, to memory, or to both. Write
 * wraps the braced list in a view, lets Keep build the line if output or capture is on, and then
 * raises the observers in either case. Traces share one static LineWriter: its text and both
 * serializers append to the same string, which Keep clears first, so two lines must not be built
 * at once. Field values only point at the caller's data, so a line is finished before Write
 * returns.
 */
#include "engine/Trace.h"

#include <charconv>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace eng {

namespace {

using OrderedJson = nlohmann::ordered_json;
using StringOutput = nlohmann::detail::output_string_adapter<char, std::string>;

// Builds each line in one buffer that is kept from line to line, so writing a
// line makes no heap allocation once the buffer has grown to the longest. A
// value is written exactly as JSON writes it.
struct LineWriter {
  // Must stay the first member: members are built in declaration order, and the adapter in `out`
  // keeps a reference to this string.
  std::string text;
  std::shared_ptr<StringOutput> out = std::make_shared<StringOutput>(text);
  nlohmann::detail::serializer<OrderedJson> ordered{out, ' '};
  nlohmann::detail::serializer<nlohmann::json> sorted{out, ' '};

  void Json(const OrderedJson& v) { ordered.dump(v, false, false, 0); }
  void Json(const nlohmann::json& v) { sorted.dump(v, false, false, 0); }

  template <class N>
  void Whole(N n) {
    // The longest 64-bit values, -9223372036854775808 and 18446744073709551615, take 20
    // characters, so to_chars has room for both.
    char number[24];
    text.append(number, std::to_chars(number, number + sizeof number, n).ptr);
  }

  // Plain text as it is; text that needs escapes (or is not ASCII) as JSON
  // writes it.
  void Text(std::string_view s) {
    for (char ch : s) {
      // Where char is signed, bytes from 0x80 up would compare as negative; the cast makes them
      // count as non-ASCII.
      const auto u = static_cast<unsigned char>(ch);
      if (u < 0x20 || u >= 0x7f || ch == '"' || ch == '\\') {
        Json(OrderedJson(s));
        return;
      }
    }
    text += '"';
    text += s;
    text += '"';
  }

  void Value(const TraceValue& v) {
    switch (v.kind()) {
      case TraceValue::Kind::Text:
        Text(v.text());
        break;
      case TraceValue::Kind::Int:
        Whole(v.integer());
        break;
      case TraceValue::Kind::Unsigned:
        Whole(v.unsignedInteger());
        break;
      case TraceValue::Kind::Float:
        // Goes through the serializer to keep JSON's number form: 1.0 stays "1.0", and infinity or
        // NaN becomes null.
        Json(OrderedJson(v.number()));
        break;
      case TraceValue::Kind::Bool:
        text += v.boolean() ? "true" : "false";
        break;
      case TraceValue::Kind::Null:
        text += "null";
        break;
      case TraceValue::Kind::Json:
        Json(v.json());
        break;
      case TraceValue::Kind::OrderedJson:
        Json(v.orderedJson());
        break;
    }
  }
};

LineWriter& Writer() {
  static LineWriter w;
  return w;
}

// Used on the merging path only; unlike the direct writer it copies the value into a JSON node.
OrderedJson ToJson(const TraceValue& v) {
  switch (v.kind()) {
    case TraceValue::Kind::Text:
      return std::string(v.text());
    case TraceValue::Kind::Int:
      return v.integer();
    case TraceValue::Kind::Unsigned:
      return v.unsignedInteger();
    case TraceValue::Kind::Float:
      return v.number();
    case TraceValue::Kind::Bool:
      return v.boolean();
    case TraceValue::Kind::Null:
      return nullptr;
    case TraceValue::Kind::Json:
      return v.json();
    case TraceValue::Kind::OrderedJson:
      return v.orderedJson();
  }
  return nullptr;
}

bool Reserved(std::string_view key) {
  return key == "frame" || key == "time" || key == "kind";
}

// JSON that is a plain value is read as that value; the rest is kept by address.
template <class J>
void ReadJson(const J& j, TraceValue& v, const J*& whole) {
  // The unsigned test comes before the integer one because is_number_integer is true of both
  // kinds, and a value above the signed range would come out wrong. get_ref yields the string
  // inside `j`, so the view does not point at a temporary. Null, arrays and objects reach the last
  // branch.
  if (j.is_string())
    v = TraceValue(std::string_view(j.template get_ref<const std::string&>()));
  else if (j.is_boolean())
    v = TraceValue(j.template get<bool>());
  else if (j.is_number_unsigned())
    v = TraceValue(j.template get<std::uint64_t>());
  else if (j.is_number_integer())
    v = TraceValue(j.template get<std::int64_t>());
  else if (j.is_number_float())
    v = TraceValue(j.template get<double>());
  else
    whole = &j;
}

}  // namespace

// Starts as Null, and ReadJson overwrites the whole object when `j` is a plain value. A JSON null
// comes back in `whole` but stays Null here.
TraceValue::TraceValue(const nlohmann::json& j) : kind_(Kind::Null), json_(nullptr) {
  const nlohmann::json* whole = nullptr;
  ReadJson(j, *this, whole);
  if (whole && !whole->is_null()) {
    kind_ = Kind::Json;
    json_ = whole;
  }
}

TraceValue::TraceValue(const nlohmann::ordered_json& j) : kind_(Kind::Null), ordered_(nullptr) {
  const nlohmann::ordered_json* whole = nullptr;
  ReadJson(j, *this, whole);
  if (whole && !whole->is_null()) {
    kind_ = Kind::OrderedJson;
    ordered_ = whole;
  }
}

const TraceValue* TraceFields::Find(std::string_view name) const {
  for (const TraceField& f : *this)
    if (f.name == name) return &f.value;
  return nullptr;
}

std::string_view TraceFields::Text(std::string_view name) const {
  const TraceValue* v = Find(name);
  return v ? v->text() : std::string_view();
}

void Trace::Write(std::string_view kind, std::initializer_list<TraceField> fields) {
  const TraceFields view(fields.begin(), fields.size());
  if (Enabled()) Keep(kind, view);
  // Raised after the line is done, so a moment written by an observer gets a later line and may
  // reuse the shared buffer.
  onWrite.Raise(kind, view);
}

void Trace::Keep(std::string_view kind, const TraceFields& fields) {
  LineWriter& w = Writer();
  std::string& text = w.text;
  text.clear();
  bool plain = true;
  // A single reserved name is enough to leave the direct path, which would write that key twice.
  for (const TraceField& f : fields) plain = plain && !Reserved(f.name);
  if (plain) {
    text += '{';
    if (Engine::HasCurrent()) {
      const Time& t = Engine::Current().time;
      text += "\"frame\":";
      w.Whole(t.frameCount);
      text += ",\"time\":";
      // Rounds to microseconds: 0.0333333 becomes 33333 after scaling and is written as 0.033333.
      w.Value(std::round(t.time * 1e6) / 1e6);
      text += ',';
    }
    text += "\"kind\":";
    w.Text(kind);
    for (const TraceField& f : fields) {
      text += ',';
      w.Text(f.name);
      text += ':';
      w.Value(f.value);
    }
    text += '}';
  } else {
    // Fields that name the line's own keys merge into the line the slow way:
    // a field may replace the frame, time or kind.
    OrderedJson line;
    if (Engine::HasCurrent()) {
      const Time& t = Engine::Current().time;
      line["frame"] = t.frameCount;
      line["time"] = std::round(t.time * 1e6) / 1e6;
    }
    // Assigning to a key already present replaces its value in place, so a field called "kind"
    // keeps this position. With no current engine, a field called "time" is new and lands after
    // "kind".
    line["kind"] = kind;
    for (const TraceField& f : fields) line[std::string(f.name)] = ToJson(f.value);
    w.Json(line);
  }
  if (out_) {
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
  }
  if (capture_) {
    if (spare_.empty()) {
      lines_.push_back(text);
    } else {
      // Moves a cleared string's buffer into the list, then assign copies the text into it,
      // allocating only if the line is longer than that buffer.
      lines_.push_back(std::move(spare_.back()));
      spare_.pop_back();
      lines_.back().assign(text);
    }
  }
}

void Trace::ClearCaptured() {
  for (std::string& line : lines_) spare_.push_back(std::move(line));
  lines_.clear();
}

void Trace::Flush() {
  if (out_) std::fflush(out_);
}

}  // namespace eng
