/*
 * Checks text from markup to drawn glyphs: parsing tags into styled characters, decoding UTF-8,
 * laying out lines with the shared font atlas, and the Text component on a canvas. Runs flattens a
 * parser result into one string, so that a table row can state text, colour, weight and link
 * together. The layout tests mostly compare measured widths and positions with each other, which
 * keeps them free of any particular font's metrics. The widget tests go from reference to screen
 * pixels by the factor 0.625.
 */
#include <cstdio>

#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

std::string Hex(glm::vec4 c) {
  char buf[16];
  // Adding 0.5 before the cut to int rounds to nearest: 0.5 * 255 + 0.5 = 128, written as 80.
  // Components are expected in 0 to 1, which gives two digits each.
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", static_cast<int>(c.x * 255 + 0.5f),
                static_cast<int>(c.y * 255 + 0.5f), static_cast<int>(c.z * 255 + 0.5f),
                static_cast<int>(c.w * 255 + 0.5f));
  return buf;
}

/// Runs of equal style: "text|rrggbbaa|b|link" joined by " / ".
std::string Runs(const eng::RichText& rt) {
  std::string out, run;
  // The latest character seen, null before the first. It points into rt.chars, which does not
  // change meanwhile.
  const eng::RichChar* last = nullptr;
  // Ends the current run with the style of its last character. With no character yet it does
  // nothing, so an empty text gives an empty string.
  auto close = [&] {
    if (!last) return;
    if (!out.empty()) out += " / ";
    out += run + "|" + Hex(last->color) + (last->bold ? "|b" : "|") +
           (last->link >= 0 ? "|" + rt.links[static_cast<std::size_t>(last->link)] : "|");
    run.clear();
  };
  for (const eng::RichChar& c : rt.chars) {
    // Compared before `last` moves on, so the run is closed with the old style and not with the
    // one that starts here.
    if (last && (c.color != last->color || c.bold != last->bold || c.link != last->link)) close();
    // Characters outside ASCII show as a question mark, one for each code point.
    run += static_cast<char>(c.codepoint < 128 ? c.codepoint : '?');
    last = &c;
  }
  // The loop closes a run only when a different one follows, so the last is still open here.
  close();
  return out;
}

TEST(RichTextTest, TagsSetColourBoldAndLinks) {
  // Half alpha makes the multiplying visible: a six-digit colour ends in 80, while the tag alpha
  // 80 gives 128 * 0.5 = 64, which is 40.
  const glm::vec4 base(1, 1, 1, 0.5f);
  struct Case {
    const char* text;
    const char* runs;
  } cases[] = {
      {"plain", "plain|ffffff80||"},
      {"a<color=#ff0000>red</color>b", "a|ffffff80|| / red|ff000080|| / b|ffffff80||"},
      {"<color=#00ff00>g<color=\"#0000ff80\">b</color>g</color>",
       "g|00ff0080|| / b|0000ff40|| / g|00ff0080||"},  // nested: the inner ends first; alphas
                                                       // multiply
      {"<color=yellow>y</color>", "y|ffff0080||"},
      {"<b>bold</b> not", "bold|ffffff80|b| /  not|ffffff80||"},
      {"<link=\"example.com/a\">go <b>now</b></link>!",
       "go |ffffff80||example.com/a / now|ffffff80|b|example.com/a / !|ffffff80||"},
      {"<color=red><link=x>l</link></color>", "l|ff000080||x"},
      {"<i>kept</i>", "<i>kept</i>|ffffff80||"},  // unknown tags show as written
      {"a < b", "a < b|ffffff80||"},              // a < with no >
      {"<color=#12>bad</color>",
       "<color=#12>bad|ffffff80||"},  // a colour that is none: shown; its close dropped
      {"x</b></color></link>y", "xy|ffffff80||"},  // closing tags with nothing open are dropped
  };
  for (const Case& c : cases)
    EXPECT_EQ(Runs(eng::ParseRichText(c.text, base, false)), c.runs) << c.text;
  // With the last argument false the tags are not read and stay in the text.
  EXPECT_EQ(Runs(eng::ParseRichText("<b>x</b>", base, false, false)), "<b>x</b>|ffffff80||");
  // The third argument sets the weight the text starts with, before a tag is met.
  EXPECT_EQ(Runs(eng::ParseRichText("x", base, true)), "x|ffffff80|b|");
  eng::RichText two = eng::ParseRichText("<link=a>1</link><link=b>2</link>", base, false);
  // Links are listed in the order they open; characters refer to them by index, and a negative
  // index means none.
  EXPECT_EQ(two.links, (std::vector<std::string>{"a", "b"}));
}

TEST(RichTextTest, Utf8DecodesAndMarksBadBytes) {
  // One, two and three byte sequences in a row.
  EXPECT_EQ(eng::DecodeUtf8("a\xc3\xa9\xe2\x82\xac"),
            (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC}));
  // A byte that cannot start a sequence and a sequence cut off by the end each become U+FFFD, and
  // the good byte between them survives. The literal is split because a hex escape would otherwise
  // take the b as another digit.
  EXPECT_EQ(eng::DecodeUtf8("\xff"
                            "b\xc3"),
            (std::vector<std::uint32_t>{0xFFFD, 'b', 0xFFFD}));
}

class TextLayoutTest : public ::testing::Test {
 protected:
  eng::FontAtlas& atlas = eng::FontAtlas::Shared();
  eng::TextStyle style;
  float Width(const std::string& s) {
    // The box is 10000 wide so that no test word or pair of words wraps and the width is that of a
    // single line.
    return eng::LayoutText(s, style, {{0, 0}, {10000, 100}}, atlas).width;
  }
};

TEST_F(TextLayoutTest, FontsLoadAndLayoutIsTheSameEveryTime) {
  ASSERT_TRUE(atlas.ok());
  const eng::Rect r{{0, 0}, {400, 300}};
  const std::string s = "Level <color=#ff8000>12</color> <b>done</b>, wrap me please";
  auto a = eng::LayoutText(s, style, r, atlas);
  auto b = eng::LayoutText(s, style, r, atlas);
  // Has to hold before the loop, which indexes both lists by the size of the first.
  ASSERT_EQ(a.quads.size(), b.quads.size());
  for (std::size_t i = 0; i < a.quads.size(); ++i) {
    EXPECT_EQ(a.quads[i].box, b.quads[i].box);
    EXPECT_EQ(a.quads[i].atlasMin, b.quads[i].atlasMin);
  }
  // Bold is wider than regular; a longer text is wider.
  EXPECT_GT(Width("<b>Wide</b>"), Width("Wide"));
  EXPECT_GT(Width("Wider"), Width("Wide"));
  // Width grows in proportion to font size: the same word at 18 is half as wide as in the
  // fixture's default style.
  EXPECT_NEAR(Width("Wide"),
              2.0f * eng::LayoutText("Wide", {18.0f}, {{0, 0}, {10000, 100}}, atlas).width, 1e-3f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAligns) {
  const float word = Width("word");
  const float two = Width("word word");
  const eng::Rect r{{100, 100}, {100 + two + 1, 500}};  // room for two words, not three
  auto wrapped = eng::LayoutText("word word word", style, r, atlas);
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_NEAR(wrapped.width, two, 1e-3f);
  // The fixture's style is passed to each layout below, so wrapping is turned back on before the
  // alignment checks, which need two lines.
  style.wrap = false;
  EXPECT_EQ(eng::LayoutText("word word word", style, r, atlas).lines, 1);
  EXPECT_EQ(eng::LayoutText("word\nword", style, r, atlas).lines, 2);  // a line break always breaks
  style.wrap = true;
  // A single word wider than its box is not broken up: one line, although the box is just 10 wide.
  EXPECT_EQ(eng::LayoutText("overlongword", style, {{0, 0}, {10, 100}}, atlas).lines,
            1);  // whole and overflowing

  // Where the first glyph's ink starts, by alignment (the second line is one word).
  auto firstInk = [&](eng::TextAnchor a, bool secondLine) {
    style.alignment = a;
    auto l = eng::LayoutText("word word word", style, r, atlas);
    // Spaces have no quads, so the first line "word word" holds quads 0 to 7 and the second line
    // begins at 8.
    return l.quads[secondLine ? 8 : 0].box;
  };
  // The glyph's own side bearing is in each of these positions, so it cancels in the differences
  // and the room left beside the word remains: half of it when centred, the whole when right
  // aligned.
  const float leftInk = firstInk(eng::TextAnchor::UpperLeft, true).min.x;
  EXPECT_NEAR(firstInk(eng::TextAnchor::UpperCenter, true).min.x - leftInk, (r.width() - word) / 2,
              1e-3f);
  EXPECT_NEAR(firstInk(eng::TextAnchor::LowerRight, true).min.x - leftInk, r.width() - word, 1e-3f);
  const float top = firstInk(eng::TextAnchor::UpperLeft, false).max.y;
  EXPECT_LT(top, r.max.y);
  // The first glyph's top lies within one font size of the upper edge.
  EXPECT_GT(top, r.max.y - style.fontSize);
  // From upper to lower the block moves by the height the two lines leave free; to the middle by
  // half of that.
  EXPECT_NEAR(top - firstInk(eng::TextAnchor::LowerLeft, false).max.y, r.height() - wrapped.height,
              1e-3f);
  EXPECT_NEAR(top - firstInk(eng::TextAnchor::MiddleLeft, false).max.y,
              (r.height() - wrapped.height) / 2, 1e-3f);
}

TEST_F(TextLayoutTest, GlyphsComeFromTheAtlas) {
  auto l = eng::LayoutText("ab c", style, {{0, 0}, {500, 100}}, atlas);
  ASSERT_EQ(l.quads.size(), 3u);  // the space has no ink
  const glm::ivec2 size = atlas.size();
  for (auto& q : l.quads) {
    EXPECT_GE(q.atlasMin.x, 0);
    EXPECT_LE(q.atlasMax.x, size.x);
    EXPECT_LE(q.atlasMax.y, size.y);
    // Atlas pixels and the quad are at the same scale: kRasterSize pixels per em.
    EXPECT_NEAR(static_cast<float>(q.atlasMax.x - q.atlasMin.x) * style.fontSize /
                    eng::FontAtlas::kRasterSize,
                q.box.width(), 1e-3f);
    int ink = 0;
    for (int y = q.atlasMin.y; y < q.atlasMax.y; ++y)
      for (int x = q.atlasMin.x; x < q.atlasMax.x; ++x)
        ink += atlas.pixels()[static_cast<std::size_t>(y * size.x + x)];
    // The rectangle must hold some painted pixels; one pointing at a blank part of the atlas would
    // sum to 0.
    EXPECT_GT(ink, 0);
  }
}

class TextWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    world.engine().input.SetScreenSize(450, 800);  // 0.625 screen pixels per reference pixel
  }
  test::TestWorld world;
};

TEST_F(TextWidgetTest, LinkUnderAScreenPoint) {
  eng::GameObject* canvas = uitest::MakeCanvas();
  auto* text = uitest::MakeRect(canvas, "Message", {100, 600}, {520, 200})
                   ->gameObject()
                   .AddComponent<eng::Text>();
  text->text =
      "Follow <link=\"example.com/a\">us</link> or <color=red><link=b.org>them</link></color>";
  const eng::TextLayout& l = text->layout();
  ASSERT_EQ(l.links.size(), 2u);
  for (int link = 0; link < 2; ++link) {
    // The middle of the link's first character cell, in screen pixels.
    for (auto& cell : l.linkCells)
      if (cell.link == link) {
        // Cells are in canvas units, while LinkAt takes screen pixels.
        const glm::vec2 screen = cell.box.center() * 0.625f;
        EXPECT_EQ(text->LinkAt(screen), l.links[static_cast<std::size_t>(link)]);
        break;
      }
  }
  EXPECT_EQ(text->LinkAt(glm::vec2(105, 780) * 0.625f), "");  // over "Follow"
  EXPECT_EQ(text->LinkAt(glm::vec2(10, 10)), "");             // off the text
  // Moving the element moves its links.
  const glm::vec2 firstLink = l.linkCells[0].box.center() * 0.625f;
  // 300 reference pixels down are 187.5 on screen: the old point misses the link, and the point
  // that much lower finds it.
  text->GetComponent<eng::RectTransform>()->anchoredPosition.y -= 300;
  EXPECT_EQ(text->FindLinkAt(firstLink), -1);
  EXPECT_EQ(text->LinkAt(firstLink - glm::vec2(0, 300 * 0.625f)), "example.com/a");
}

TEST_F(TextWidgetTest, GlyphQuadsAreOnTheCanvasWithSpanColours) {
  eng::GameObject* canvas = uitest::MakeCanvas();
  auto* rt = uitest::MakeRect(canvas, "Label", {100, 100}, {300, 100});
  auto* text = rt->gameObject().AddComponent<eng::Text>();
  text->text = "a<color=#ff0000>b</color>";
  text->color = {0, 0, 1, 1};
  auto quads = text->GlyphQuads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 1, 1));
  // The tag's colour replaces the blue of the component; multiplying the two would have given
  // black.
  EXPECT_EQ(quads[1].color, glm::vec4(1, 0, 0, 1));
  EXPECT_GE(quads[0].min.x, 100.0f);
  // The rectangle spans 100 to 400 across and 100 to 200 up, so the glyphs have to lie inside it.
  EXPECT_LT(quads[1].max.y, 200.0f);
  EXPECT_GE(quads[0].uvMin.x, 0.0f);
  EXPECT_LE(quads[0].uvMax.y, 1.0f);
  EXPECT_LT(quads[0].uvMin.y, quads[0].uvMax.y);  // atlas rows go down, the quad's top first
  rt->anchoredPosition.x += 50;                   // the cached layout follows the rectangle
  EXPECT_NEAR(text->GlyphQuads()[0].min.x, quads[0].min.x + 50, 1e-3f);
}

}  // namespace
