/*
 * Follows text from bytes to quads: UTF-8 is decoded to code points, code points are looked up as
 * glyphs baked into a shared texture, and the layout places those glyphs in a box. A lookup either
 * bakes its glyph or leaves it pending when the frame's budget or the page's room has run out, and
 * NewFrame lets the waiting ones proceed. Glyph counts, pending glyphs and the budget live in the
 * atlas and carry over from call to call, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/IconNames.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/TextLayout.h"

namespace engine::test {
namespace {

// Gives each test an atlas of its own, so glyph counts and pending glyphs start afresh. A failed
// ASSERT in SetUp keeps the test body from running on an atlas without fonts.
struct FontAtlasTest : ::testing::Test {
  FontAtlas fonts;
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
  // A valid sequence joins the payload bits of its bytes: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A
  // bad one costs one byte and yields one U+FFFD, so the cut-short E2 82 gives two, and the 'A'
  // after a lone C3 survives.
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
    // NextCodepoint moves i forward itself. It has to advance on bad bytes too, or the loop below
    // would never end.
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
  // After a failed load the atlas can still be asked: lookups give null and widths give zero.
  EXPECT_EQ(fonts.Find('A'), nullptr);
  EXPECT_EQ(fonts.MeasureWidth("abc", 40), 0.0f);
}

TEST_F(FontAtlasTest, GlyphsAndIconsAreBakedOnceIntoTheAtlas) {
  const FontAtlas::Glyph* a = fonts.Find('A');
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->empty);
  EXPECT_GT(a->advance, 0.0f);
  // uv holds a rectangle, with the low corner in x and y and the high corner in z and w.
  EXPECT_LT(a->uv.x, a->uv.z);
  EXPECT_LT(a->uv.y, a->uv.w);
  const int baked = fonts.glyphCount();
  // The second lookup returns the same pointer and adds no glyph to the count.
  EXPECT_EQ(fonts.Find('A'), a);
  EXPECT_EQ(fonts.glyphCount(), baked);
  const FontAtlas::Glyph* space = fonts.Find(' ');
  // A space is a known glyph with nothing to draw, so it is marked empty where an unknown one
  // would be null.
  ASSERT_NE(space, nullptr);
  EXPECT_TRUE(space->empty);

  // Icons come from the icon font, also from inside a string.
  const uint32_t coin = IconNames::Codepoint("coin");
  // Zero is the answer for an unknown name; stopping here keeps the lookups below from testing the
  // wrong character.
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
  // The leftmost and rightmost edges of the quads now in glyphs, computed anew on each call, so it
  // must follow the layout it is meant to check.
  auto span = [&] {
    float lo = 1e9f, hi = -1e9f;
    for (auto& g : glyphs) lo = std::min(lo, g.position.x), hi = std::max(hi, g.position.x + g.size.x);
    return std::pair{lo, hi};
  };
  detail::LayoutText(fonts, "one two", size, {1000, 100}, TextAnchor::MiddleLeft, true, 1.0f, glyphs);
  EXPECT_LT(span().first, 10.0f);
  detail::LayoutText(fonts, "one two", size, {1000, 100}, TextAnchor::MiddleRight, true, 1.0f, glyphs);
  EXPECT_GT(span().second, 990.0f);
  detail::LayoutText(fonts, "one two", size, {1000, 100}, TextAnchor::MiddleCenter, true, 1.0f, glyphs);
  EXPECT_NEAR((span().first + span().second) * 0.5f, 500.0f, 12.0f);

  // Counts lines by the bottom edges of the quads: edges less than half the font size apart, here
  // 20, belong to one line. This works because no letter in "one two" reaches below the baseline.
  auto lines = [&] {
    std::vector<float> baselines;
    for (auto& g : glyphs) {
      bool known = false;
      for (float b : baselines) known = known || std::abs(b - (g.position.y + g.size.y)) < size * 0.5f;
      if (!known) baselines.push_back(g.position.y + g.size.y);
    }
    return baselines.size();
  };
  // At 0.7 of the full width the box is too narrow for both words but has room for either, so
  // wrapping gives two lines; with wrapping off the text stays on one.
  detail::LayoutText(fonts, "one two", size, {width * 0.7f, 200}, TextAnchor::UpperLeft, true, 1.0f, glyphs);
  EXPECT_EQ(lines(), 2u);
  detail::LayoutText(fonts, "one two", size, {width * 0.7f, 200}, TextAnchor::UpperLeft, false, 1.0f, glyphs);
  EXPECT_EQ(lines(), 1u);
  // The box is wide enough for the whole text, so the second line can only come from the newline.
  detail::LayoutText(fonts, "one\ntwo", size, {1000, 200}, TextAnchor::UpperLeft, true, 1.0f, glyphs);
  EXPECT_EQ(lines(), 2u);
  // glyphs still holds the previous result, so finding it empty shows that LayoutText clears its
  // output first.
  detail::LayoutText(fonts, "", size, {1000, 200}, TextAnchor::UpperLeft, true, 1.0f, glyphs);
  EXPECT_TRUE(glyphs.empty());
}

TEST_F(FontAtlasTest, ABakedTextIsReadyAndDrawsWithoutFurtherBaking) {
  fonts.BakeCommonGlyphs();
  fonts.Bake("caf\u00E9 na\u00EFve\n");
  EXPECT_EQ(fonts.pendingCount(), 0);
  const int baked = fonts.glyphCount();
  fonts.SetFrameBudget(1e-9);  // nothing new may be baked from here on
  for (std::string_view text : {"Level 12: 3/5 \u2026", "+1,250 \u00D7 2", "caf\u00E9 na\u00EFve"}) {
    size_t i = 0;
    while (i < text.size()) {
      const FontAtlas::Glyph* g = fonts.Find(FontAtlas::NextCodepoint(text, i));
      ASSERT_NE(g, nullptr);
      EXPECT_FALSE(g->pending) << text;
    }
  }
  for (uint32_t icon : IconNames::All()) {
    const FontAtlas::Glyph* g = fonts.FindIcon(icon);
    ASSERT_NE(g, nullptr) << std::hex << icon;
    EXPECT_FALSE(g->pending);
  }
  // The pending checks alone are not enough: the tiny budget still lets a frame's first glyph
  // through, and that glyph would not be pending. An unchanged count rules this out.
  EXPECT_EQ(fonts.glyphCount(), baked);
}

TEST_F(FontAtlasTest, GlyphsMetInAFrameBakeWithinItsBudgetButMeasureAtOnce) {
  // This atlas gets no budget, so its metrics and quads serve as the finished result to compare
  // with.
  FontAtlas reference;
  std::string error;
  ASSERT_TRUE(reference.Load(FontAtlas::DefaultTextFont(), FontAtlas::DefaultIconFont(), error)) << error;
  const std::string_view name = "WXYZQ";  // five glyphs, never seen before

  fonts.SetFrameBudget(1e-9);  // so small that only a frame's first glyph fits
  fonts.NewFrame();
  EXPECT_NEAR(fonts.MeasureWidth(name, 40), reference.MeasureWidth(name, 40), 1e-4f);
  std::vector<detail::PlacedGlyph> glyphs;
  detail::LayoutText(fonts, name, 40, {1000, 100}, TextAnchor::MiddleLeft, false, 1.0f, glyphs);
  // One of the five letters is baked; the other four are pending and get no quad.
  EXPECT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(fonts.pendingCount(), 4);
  // The waiting glyphs already have their final box.
  const FontAtlas::Glyph* z = fonts.Find('Z');
  const FontAtlas::Glyph* refZ = reference.Find('Z');
  // A pending glyph is also marked empty, which tells it apart from a space only through the
  // pending flag.
  EXPECT_TRUE(z->pending && z->empty);
  EXPECT_EQ(z->size, refZ->size);
  EXPECT_EQ(z->offset, refZ->offset);

  // One more a frame, until the whole name is drawn as the reference draws it.
  for (int frame = 0; frame < 4; ++frame) {
    fonts.NewFrame();
    detail::LayoutText(fonts, name, 40, {1000, 100}, TextAnchor::MiddleLeft, false, 1.0f, glyphs);
  }
  EXPECT_EQ(fonts.pendingCount(), 0);
  std::vector<detail::PlacedGlyph> expected;
  detail::LayoutText(reference, name, 40, {1000, 100}, TextAnchor::MiddleLeft, false, 1.0f, expected);
  ASSERT_EQ(glyphs.size(), expected.size());
  for (size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(glyphs[i].position, expected[i].position);
    EXPECT_EQ(glyphs[i].size, expected[i].size);
  }

  // Without a budget everything is baked on the spot.
  fonts.SetFrameBudget(0.0);
  detail::LayoutText(fonts, "jkmn", 40, {1000, 100}, TextAnchor::MiddleLeft, false, 1.0f, glyphs);
  EXPECT_EQ(glyphs.size(), 4u);
}

TEST_F(FontAtlasTest, AFullAtlasGrowsBetweenFramesAndKeepsItsGlyphs) {
  // Icons until the first page is full: in a frame, the overflow waits.
  const std::vector<uint32_t> icons = [] {
    std::vector<uint32_t> all;
    for (uint32_t cp = 0xF001; cp < 0xF600; ++cp) all.push_back(cp);
    return all;
  }();
  const FontAtlas::Glyph* first = fonts.FindIcon(IconNames::Codepoint("coin"));
  ASSERT_NE(first, nullptr);
  // A copy, because first points at the live glyph, whose coordinates are rewritten when the atlas
  // grows.
  const Vector4 uv = first->uv;
  // Reads the alpha at the centre of a uv rectangle. It asks for the texture on each call, so it
  // can be used before and after the growth.
  const auto alphaAt = [&](const Vector4& r) {
    const Texture& t = fonts.texture();
    const Vector2Int p = t.TexelAt({(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f});
    return t.GetPixel(p.x, p.y).a;
  };
  const float alpha = alphaAt(uv);
  const Texture* page = &fonts.texture();
  size_t used = 0;
  // Stops at the first icon that has to wait. used has already moved past it, so that icon is
  // icons[used - 1].
  while (used < icons.size() && fonts.pendingCount() == 0) {
    fonts.FindIcon(icons[used++]);
  }
  ASSERT_GT(fonts.pendingCount(), 0) << "the icons all fit: the test needs more of them";
  EXPECT_EQ(&fonts.texture(), page);  // never mid-frame: drawn quads keep their coordinates
  EXPECT_EQ(fonts.texture().height(), FontAtlas::kAtlasSize);

  fonts.NewFrame();
  EXPECT_EQ(fonts.texture().width(), FontAtlas::kAtlasSize);
  EXPECT_EQ(fonts.texture().height(), 2 * FontAtlas::kAtlasSize);
  EXPECT_FALSE(fonts.full());
  // The glyphs baked before are where their new coordinates say.
  EXPECT_NEAR(first->uv.y, uv.y * 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(first->uv.x, uv.x);
  EXPECT_FLOAT_EQ(alphaAt(first->uv), alpha);
  // And the waiting one is baked into the new room.
  const FontAtlas::Glyph* waiting = fonts.FindIcon(icons[used - 1]);
  EXPECT_FALSE(waiting->pending);
  // The added room starts at v = 0.5, so a lower edge beyond that lies in the new half.
  EXPECT_GT(waiting->uv.w, 0.5f);
  EXPECT_EQ(fonts.pendingCount(), 0);
}

TEST(IconNamesTest, NamesAndHexCodePointsMapToTheIconFont) {
  EXPECT_EQ(IconNames::Codepoint("coin"), 0xF178u);
  EXPECT_EQ(IconNames::Codepoint("star"), 0xF4CEu);
  EXPECT_EQ(IconNames::Codepoint("F178"), 0xF178u);
  EXPECT_EQ(IconNames::Codepoint("no-such-icon"), 0u);
  EXPECT_EQ(IconNames::Codepoint("41"), 0u);  // not an icon code point
  EXPECT_EQ(IconNames::Codepoint(""), 0u);
  // 0xF178 splits into the bits F, 05 and 38, which gives the bytes EF, 85 and B8.
  EXPECT_EQ(IconNames::Utf8("coin"), "\xEF\x85\xB8");
  for (const char* name : {"star", "lock", "cart", "cog", "volume-high", "exclamation", "trophy", "gift", "paw"})
    EXPECT_NE(IconNames::Codepoint(name), 0u) << name;
}

}  // namespace
}  // namespace engine::test
