/*
 * Tests text from raw bytes to placed glyphs: decoding UTF-8, finding and caching glyphs in the
 * atlas, measuring widths and laying out lines. Tests in the fixture start with the default text
 * and icon fonts loaded, while decoding, the failed load and the icon names are tested without it.
 * Layout is judged by the edges of the placed glyphs, with tolerances, so the checks do not depend
 * on one font's exact shapes.
 */
#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/IconNames.h"
#include "engine/render/detail/TextLayout.h"

namespace engine::test {
namespace {

struct FontAtlasTest : ::testing::Test {
  FontAtlas fonts;
  // Loading happens here and not in a constructor because ASSERT returns from the function, which
  // a constructor does not allow.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(fonts.Load(FontAtlas::DefaultTextFont(), FontAtlas::DefaultIconFont(), error)) << error;
  }
};

TEST(FontAtlasDecodeTest, Utf8DecodingNeverReadsPastTheEndAndReplacesBadBytes) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
  };
  // Each bad byte gives one replacement character: a three-byte sequence cut after two yields two
  // of them, while a good byte after a bad one is still read. In the missing-continuation case the
  // literal is split because "\xC3A" would be read as one longer hex escape.
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF3\xB0\x85\xB8", {0xF0178}},
      {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short at the end
      {"\xC3"
       "A",
       {0xFFFD, 'A'}},  // a continuation byte missing
      {"\xFF", {0xFFFD}},
      {"\x80x", {0xFFFD, 'x'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // The decoder advances this index itself. The loop ends only if it moves forward on bad bytes
    // as well.
    size_t i = 0;
    while (i < c.bytes.size()) got.push_back(FontAtlas::NextCodepoint(c.bytes, i));
    EXPECT_EQ(got, c.codepoints) << c.bytes;
  }
}

TEST(FontAtlasLoadTest, AMissingFontIsReportedNotFatal) {
  FontAtlas fonts;
  std::string error;
  EXPECT_FALSE(fonts.Load("/nonexistent/font.ttf", "", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  // After a failed load the object stays usable: lookups give null and widths are 0, with no
  // question mark to fall back on.
  EXPECT_EQ(fonts.Find('A'), nullptr);
  EXPECT_EQ(fonts.MeasureWidth("abc", 40), 0.0f);
}

TEST_F(FontAtlasTest, GlyphsAndIconsAreBakedOnceIntoTheAtlas) {
  const FontAtlas::Glyph* a = fonts.Find('A');
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->empty);
  EXPECT_GT(a->advance, 0.0f);
  // The first two uv components are the lower bounds and the last two the upper, so a glyph with
  // visible ink covers a real area of the atlas.
  EXPECT_LT(a->uv.x, a->uv.z);
  EXPECT_LT(a->uv.y, a->uv.w);
  const int baked = fonts.glyphCount();
  // The second lookup must return the same pointer and leave the count alone, which shows that the
  // glyph was cached and not baked again.
  EXPECT_EQ(fonts.Find('A'), a);
  EXPECT_EQ(fonts.glyphCount(), baked);
  const FontAtlas::Glyph* space = fonts.Find(' ');
  ASSERT_NE(space, nullptr);
  // A space is a found glyph with nothing to draw, which is different from a null result.
  EXPECT_TRUE(space->empty);

  // Icons come from the icon font, also from inside a string.
  const uint32_t coin = IconNames::Codepoint("coin");
  ASSERT_NE(coin, 0u);
  const FontAtlas::Glyph* icon = fonts.Find(coin);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->icon);
  EXPECT_FALSE(icon->empty);
  // A character neither font has falls back to the question mark.
  EXPECT_EQ(fonts.Find(0x10FFFD), fonts.Find('?'));
}

TEST_F(FontAtlasTest, WidthsScaleWithTheFontSize) {
  const float w40 = fonts.MeasureWidth("Kestrabo", 40);
  EXPECT_GT(w40, 40.0f);
  EXPECT_NEAR(fonts.MeasureWidth("Kestrabo", 80), 2 * w40, 1e-3f);
  EXPECT_NEAR(fonts.MeasureWidth("ab\nKestrabo", 40), w40, 1e-3f);  // the widest line
}

TEST_F(FontAtlasTest, TextIsAlignedInItsBoxAndWrappedBetweenWords) {
  std::vector<detail::PlacedGlyph> glyphs;
  const float size = 40.0f;
  const float width = fonts.MeasureWidth("one two", size);
  auto span = [&] {
    // The limits start inverted so that the first glyph sets both. With no glyphs the pair stays
    // inverted, so callers lay out some text first.
    float lo = 1e9f, hi = -1e9f;
    for (auto& g : glyphs) lo = std::min(lo, g.position.x), hi = std::max(hi, g.position.x + g.size.x);
    return std::pair{lo, hi};
  };
  detail::LayoutText(fonts, "one two", size, {1000, 100}, TextAnchor::MiddleLeft, true, 1.0f, glyphs);
  EXPECT_LT(span().first, 10.0f);
  detail::LayoutText(fonts, "one two", size, {1000, 100}, TextAnchor::MiddleRight, true, 1.0f, glyphs);
  EXPECT_GT(span().second, 990.0f);
  detail::LayoutText(fonts, "one two", size, {1000, 100}, TextAnchor::MiddleCenter, true, 1.0f, glyphs);
  // The span is measured on glyph boxes, which need not match the advance widths used for
  // centring, so the middle may be a few units off 500.
  EXPECT_NEAR((span().first + span().second) * 0.5f, 500.0f, 12.0f);

  auto lines = [&] {
    std::vector<float> baselines;
    for (auto& g : glyphs) {
      bool known = false;
      // Glyphs whose bottom edges differ by less than half the font size, 20 units here, count as
      // one line. Small differences between letter shapes then do not add lines.
      for (float b : baselines) known = known || std::abs(b - (g.position.y + g.size.y)) < size * 0.5f;
      if (!known) baselines.push_back(g.position.y + g.size.y);
    }
    return baselines.size();
  };
  // At 0.7 of the full width the box is too narrow for both words but wide enough for either, so
  // wrapping gives two lines. With wrapping off, the same box gives one.
  detail::LayoutText(fonts, "one two", size, {width * 0.7f, 200}, TextAnchor::UpperLeft, true, 1.0f, glyphs);
  EXPECT_EQ(lines(), 2u);
  detail::LayoutText(fonts, "one two", size, {width * 0.7f, 200}, TextAnchor::UpperLeft, false, 1.0f, glyphs);
  EXPECT_EQ(lines(), 1u);
  detail::LayoutText(fonts, "one\ntwo", size, {1000, 200}, TextAnchor::UpperLeft, true, 1.0f, glyphs);
  EXPECT_EQ(lines(), 2u);
  // The vector still holds glyphs from the call before, so an empty result shows that each layout
  // replaces the old contents.
  detail::LayoutText(fonts, "", size, {1000, 200}, TextAnchor::UpperLeft, true, 1.0f, glyphs);
  EXPECT_TRUE(glyphs.empty());
}

// A name or a hexadecimal code point is accepted and 0 means no such icon. "41" is valid
// hexadecimal but is refused because it lies outside the icon range.
TEST(IconNamesTest, NamesAndHexCodePointsMapToTheIconFont) {
  EXPECT_EQ(IconNames::Codepoint("coin"), 0xF178u);
  EXPECT_EQ(IconNames::Codepoint("star"), 0xF4CEu);
  EXPECT_EQ(IconNames::Codepoint("F178"), 0xF178u);
  EXPECT_EQ(IconNames::Codepoint("no-such-icon"), 0u);
  EXPECT_EQ(IconNames::Codepoint("41"), 0u);  // not an icon code point
  EXPECT_EQ(IconNames::Codepoint(""), 0u);
  // The code point 0xF178 takes three bytes in UTF-8: EF, then 85 and B8 for the lower twelve
  // bits.
  EXPECT_EQ(IconNames::Utf8("coin"), "\xEF\x85\xB8");
  for (const char* name : {"star", "lock", "cart", "cog", "volume-high", "exclamation", "trophy", "gift", "paw"})
    EXPECT_NE(IconNames::Codepoint(name), 0u) << name;
}

}  // namespace
}  // namespace engine::test
