// Text layout cost: what a label pays each time its text or rectangle changes.
#include <benchmark/benchmark.h>

#include "engine/ui/Text.h"

namespace {

// The text mixes colour, bold and link tags, so parsing the markup is part of the measured cost.
void BM_LayoutRichParagraph(benchmark::State& state) {
  eng::FontAtlas& atlas = eng::FontAtlas::Shared();
  eng::TextStyle style;
  style.fontSize = 32;
  const std::string text =
      "Collect <color=#ff8000>fire</color> and <color=#00a0ff>water</color> powers, smash the "
      "<b>saws</b> "
      "while raging and follow <link=\"example.com/studio\">our studio</link> for new levels every "
      "week.";
  const eng::Rect rect{{0, 0}, {600, 400}};
  // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping the call.
  for (auto _ : state) benchmark::DoNotOptimize(eng::LayoutText(text, style, rect, atlas));
}
BENCHMARK(BM_LayoutRichParagraph);

// The text changes on each iteration, running from 0 to 99999 and then starting over, so lengths
// go from one to five digits. Building the string is timed too.
void BM_LayoutCounter(benchmark::State& state) {
  eng::FontAtlas& atlas = eng::FontAtlas::Shared();
  eng::TextStyle style;
  const eng::Rect rect{{0, 0}, {200, 60}};
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(eng::LayoutText(std::to_string(n++ % 100000), style, rect, atlas));
}
BENCHMARK(BM_LayoutCounter);

}  // namespace
