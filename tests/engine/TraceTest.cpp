/*
 * Compares the lines a trace writes with what the JSON library produces for the same kind and
 * fields, byte for byte. Each case gives its data twice, once as a call that writes to the trace
 * and once as JSON, and both must yield the same text. The remaining tests cover the store of
 * captured lines when it is cleared and refilled, and observers, which receive the fields even
 * when no line is kept.
 */
#include "engine/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace {

using nlohmann::ordered_json;

// The line JSON itself writes for `kind` and `fields` merged after it: what
// every trace line has always been.
std::string AsJsonWritesIt(const std::string& kind, const ordered_json& fields) {
  // ordered_json keeps keys in the order they were inserted, which fixes the expected text: the
  // kind first, then the fields in their given order.
  ordered_json line;
  line["kind"] = kind;
  // Assigning to a key that exists replaces its value in place. A field called "kind" therefore
  // changes the first entry and does not add a second one.
  for (const auto& item : fields.items()) line[item.key()] = item.value();
  return line.dump();
}

// The data stands here twice on purpose: the call under test and the JSON it is compared with. A
// change to one must be made in the other.
struct LineCase {
  const char* what;
  std::function<void(eng::Trace&)> write;
  std::string kind;
  ordered_json fields;  // the same fields as JSON
};

TEST(Trace, WritesEachValueExactlyAsJsonDoes) {
  ASSERT_FALSE(eng::Engine::HasCurrent());  // no frame and time: the fields alone
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  const std::int64_t least = std::numeric_limits<std::int64_t>::min();
  // Plain nlohmann::json sorts its keys, so this is written as {"a":[true,null],"b":1}. The
  // ordered value below keeps b before a, and a trace has to respect both.
  const nlohmann::json sorted = {{"b", 1}, {"a", {true, nullptr}}};
  const ordered_json kept = {{"b", 1}, {"a", "x"}};
  const nlohmann::json text = "q\"uote";
  const std::string name = "Leap";
  const std::vector<LineCase> cases = {
      {"no fields", [](eng::Trace& t) { t.Write("app", {}); }, "app", ordered_json::object()},
      {"plain text",
       [&](eng::Trace& t) {
         t.Write("moment", {{"name", name}, {"w", "B 2"}});
       },
       "moment",
       {{"name", "Leap"}, {"w", "B 2"}}},
      {"text to escape",
       [](eng::Trace& t) {
         t.Write("log", {{"a", "say \"hi\"\\"},
                         {"b", "l1\nl2\t\x01"},
                         {"d", "unit\x1f"},
                         {"c", "caf\xc3\xa9 \x7f"}});
       },
       "log",
       {{"a", "say \"hi\"\\"},
        {"b", "l1\nl2\t\x01"},
        {"d", "unit\x1f"},
        {"c", "caf\xc3\xa9 \x7f"}}},
      {"names and kinds to escape",
       [](eng::Trace& t) {
         t.Write("k\"d", {{"n\\m", 1}});
       },
       "k\"d",
       {{"n\\m", 1}}},
      {"whole numbers",
       [&](eng::Trace& t) {
         // The smallest signed and the largest unsigned 64-bit values have no common integer type,
         // so signed and unsigned numbers must each keep their own form.
         t.Write(
             "n",
             {{"z", 0}, {"neg", -7}, {"least", least}, {"most", most}, {"size", std::size_t{12}}});
       },
       "n",
       {{"z", 0}, {"neg", -7}, {"least", least}, {"most", most}, {"size", std::size_t{12}}}},
      {"numbers",
       [&](eng::Trace& t) {
         // Floating values follow the library's spelling: 1.0 keeps its ".0", negative zero keeps
         // its sign, and NaN and infinity become null. 0.1f is widened to double first and so
         // reads 0.10000000149011612, not 0.1.
         t.Write("f", {{"tenth", 0.1},
                       {"float", 0.1f},
                       {"one", 1.0},
                       {"big", 1e21},
                       {"tiny", 1e-7},
                       {"negzero", -0.0},
                       {"nan", nan},
                       {"inf", inf}});
       },
       "f",
       {{"tenth", 0.1},
        {"float", 0.1f},
        {"one", 1.0},
        {"big", 1e21},
        {"tiny", 1e-7},
        {"negzero", -0.0},
        {"nan", nan},
        {"inf", inf}}},
      {"true and false",
       [](eng::Trace& t) {
         t.Write("b", {{"y", true}, {"n", false}});
       },
       "b",
       {{"y", true}, {"n", false}}},
      {"JSON values",
       [&](eng::Trace& t) {
         // Values that are already JSON go in as they are, so an object is nested and not quoted
         // as a string.
         t.Write("j", {{"sorted", sorted},
                       {"kept", kept},
                       {"text", text},
                       {"null", nlohmann::json()},
                       {"int", nlohmann::json(3)},
                       {"half", ordered_json(2.5)}});
       },
       "j",
       {{"sorted", sorted},
        {"kept", kept},
        {"text", text},
        {"null", nullptr},
        {"int", 3},
        {"half", 2.5}}},
      {"a field naming the kind takes its place",
       [](eng::Trace& t) {
         // The expected line is {"kind":"other","name":"X","time":2}: the field's value stands
         // where the kind was.
         t.Write("moment", {{"name", "X"}, {"kind", "other"}, {"time", 2}});
       },
       "moment",
       {{"name", "X"}, {"kind", "other"}, {"time", 2}}},
  };
  for (const LineCase& c : cases) {
    // A new trace for each case keeps earlier lines out, so index 0 is this case's line.
    eng::Trace trace;
    trace.SetCapture(true);
    c.write(trace);
    ASSERT_EQ(trace.lines().size(), 1u) << c.what;
    EXPECT_EQ(trace.lines()[0], AsJsonWritesIt(c.kind, c.fields)) << c.what;
  }
}

TEST(Trace, LinesKeptAfterAClearReadAsWrittenNotAsTheLinesBefore) {
  eng::Trace trace;
  trace.SetCapture(true);
  trace.Write("moment", {{"name", "a rather long name that outgrows any short string"}});
  trace.Write("moment", {{"name", "b"}});
  trace.ClearCaptured();
  EXPECT_TRUE(trace.lines().empty());
  // Three short lines follow the two from before the clear, the first of which was much longer.
  // Text left over from an old line, or a count that was not reset, would show up in the
  // comparison.
  trace.Write("moment", {{"name", "c"}});
  trace.Write("moment", {{"name", "d"}});
  trace.Write("moment", {{"name", "e"}});
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{R"({"kind":"moment","name":"c"})",
                                                     R"({"kind":"moment","name":"d"})",
                                                     R"({"kind":"moment","name":"e"})"}));
}

TEST(Trace, ObserversSeeEveryMomentsFieldsWithNoLinesKept) {
  eng::Trace trace;  // neither a file nor capture: nothing written
  std::vector<std::string> seen;
  trace.onWrite.Add([&](std::string_view kind, const eng::TraceFields& fields) {
    // Find gives a pointer that is null when the field is absent, and the kind is tested before
    // integer() is called. Anything else is recorded as "-".
    const eng::TraceValue* n = fields.Find("n");
    seen.push_back(
        std::string(kind) + ":" + std::string(fields.Text("name")) + ":" +
        (n && n->kind() == eng::TraceValue::Kind::Int ? std::to_string(n->integer()) : "-"));
  });
  trace.Write("moment", {{"name", "Death"}, {"n", 4}});
  trace.Write("moment", {{"name", nlohmann::json("Leap")}});  // JSON text reads as text
  trace.Write("sound", {{"name", 3}});                        // not text: no name
  EXPECT_TRUE(trace.lines().empty());
  // The last entry has nothing between its colons because Text gives an empty string for the
  // number 3, and "-" because that write has no field "n".
  EXPECT_EQ(seen, (std::vector<std::string>{"moment:Death:4", "moment:Leap:-", "sound::-"}));
}

}  // namespace
