#include "engine/Trace.h"

#include <charconv>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace eng {

namespace {

// Builds each line in one buffer that is kept from line to line, so writing a
// line makes no heap allocation once the buffer has grown to the longest.
struct LineWriter {
  std::string text;
  nlohmann::detail::serializer<nlohmann::ordered_json> json{
      std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(text), ' '};

  void Value(const nlohmann::ordered_json& v) { json.dump(v, false, false, 0); }

  // A name written as JSON writes it: plain text as it is, the rest escaped.
  void Name(const std::string& s) {
    for (char ch : s) {
      const auto u = static_cast<unsigned char>(ch);
      if (u < 0x20 || u >= 0x7f || ch == '"' || ch == '\\') {
        Value(nlohmann::ordered_json(s));
        return;
      }
    }
    text += '"';
    text += s;
    text += '"';
  }
};

LineWriter& Writer() {
  static LineWriter w;
  return w;
}

bool Reserved(const std::string& key) {
  return key == "frame" || key == "time" || key == "kind";
}

}  // namespace

void Trace::Write(const std::string& kind, nlohmann::ordered_json fields) {
  if (Enabled()) Keep(kind, fields);
  onWrite.Raise(kind, fields);
}

void Trace::Keep(const std::string& kind, const nlohmann::ordered_json& fields) {
  LineWriter& w = Writer();
  std::string& text = w.text;
  text.clear();
  bool plain = fields.is_object();
  if (plain)
    for (const auto& item : fields.items()) plain = plain && !Reserved(item.key());
  if (plain) {
    text += '{';
    if (Engine::HasCurrent()) {
      const Time& t = Engine::Current().time;
      char number[24];
      const auto end = std::to_chars(number, number + sizeof number, t.frameCount).ptr;
      text += "\"frame\":";
      text.append(number, end);
      text += ",\"time\":";
      w.Value(nlohmann::ordered_json(std::round(t.time * 1e6) / 1e6));
      text += ',';
    }
    text += "\"kind\":";
    w.Name(kind);
    for (const auto& item : fields.items()) {
      text += ',';
      w.Name(item.key());
      text += ':';
      w.Value(item.value());
    }
    text += '}';
  } else {
    // Fields that are not an object, or that name the line's own keys, merge
    // into the line the slow way: a field may replace the frame, time or kind.
    nlohmann::ordered_json line;
    if (Engine::HasCurrent()) {
      const Time& t = Engine::Current().time;
      line["frame"] = t.frameCount;
      line["time"] = std::round(t.time * 1e6) / 1e6;
    }
    line["kind"] = kind;
    for (const auto& [k, v] : fields.items()) line[k] = v;
    w.Value(line);
  }
  if (out_) {
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
  }
  if (capture_) lines_.push_back(text);
}

void Trace::Flush() {
  if (out_) std::fflush(out_);
}

}  // namespace eng
