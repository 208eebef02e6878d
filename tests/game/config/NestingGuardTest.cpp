// The scan before parsing counts only real nesting: brackets inside strings
// and comments do not count, and a file just within the limit passes on.
#include <gtest/gtest.h>

#include "game/config/detail/NestingGuard.h"

namespace kestrabo::detail {
namespace {

std::string Arrays(int depth) {
  return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

std::string DottedKey(int parts) {
  std::string key = "k";
  for (int i = 1; i < parts; ++i) key += ".k";
  return key;
}

struct Case {
  const char* name;
  std::string text;
  int refusedOnLine;  // 0: accepted
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Nesting : public testing::TestWithParam<Case> {};

TEST_P(Nesting, CountsOnlyRealNesting) {
  const Case& c = GetParam();
  const auto fault = CheckNesting(c.text, "t.toml", 32);
  if (c.refusedOnLine == 0) {
    EXPECT_FALSE(fault) << fault->ToString();
  } else {
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->line, c.refusedOnLine);
    EXPECT_EQ(fault->file, "t.toml");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Config, Nesting,
    testing::Values(
        // The key holding a value is a level of its own.
        Case{"ArraysAtTheLimit", "a = " + Arrays(31) + "\n", 0},
        Case{"ArraysPastTheLimit", "a = " + Arrays(32) + "\n", 1}, Case{"KeyAtTheLimit", DottedKey(32) + " = 1\n", 0},
        Case{"KeyPastTheLimit", "x = 1\n" + DottedKey(33) + " = 1\n", 2},
        // Depth adds up along a path: header parts, key parts, then values.
        Case{"HeaderKeyAndValueAddUp", "[a.b.c.d.e.f.g.h.i.j]\n" + DottedKey(12) + " = " + Arrays(11) + "\n", 2},
        Case{"HeaderKeyAndValueWithin", "[a.b.c.d.e.f.g.h.i.j]\n" + DottedKey(12) + " = " + Arrays(10) + "\n", 0},
        Case{"InlineTableKeysAddUp", "t = {" + DottedKey(30) + " = 1}\n", 0},
        Case{"InlineTableKeysPast", "t = {" + DottedKey(31) + " = 1}\n", 1},
        // Sibling values do not add up.
        Case{"SiblingArrays", "a = [" + Arrays(30) + ", " + Arrays(30) + ", " + Arrays(30) + "]\n", 0},
        Case{"ManyTablesInARow",
             [] {
               std::string s;
               for (int i = 0; i < 200; ++i) s += "[t" + std::to_string(i) + ".a.b]\nx = [[1], [2]]\n";
               return s;
             }(),
             0},
        Case{"ArraySpanningLines", "a = [\n  [1, 2],\n  [3, [4, " + Arrays(40) + "]],\n]\n", 3},
        // Brackets and dots in strings and comments are text.
        Case{"BracketsInBasicString", "a = \"" + Arrays(100) + "\"\n", 0},
        Case{"BracketsInLiteralString", "a = '" + Arrays(100) + "'\n", 0},
        Case{"BracketsInMultiLineString", "a = \"\"\"\n" + Arrays(100) + "\n\"\"\"\nb = 1\n", 0},
        Case{"EscapedQuoteInString", "a = \"\\\"" + Arrays(100) + "\"\n", 0},
        Case{"QuoteRunClosingMultiLine", "a = '''x'''''\nb = " + Arrays(33) + "\n", 2},
        Case{"BracketsInComment", "# " + Arrays(100) + "\na = 1\n", 0},
        Case{"DotsInQuotedKey", "\"" + DottedKey(100) + "\" = 1\n", 0},
        Case{"DotsInFloats",
             "a = [" +
                 [] {
                   std::string s;
                   for (int i = 0; i < 100; ++i) s += "1.5, ";
                   return s;
                 }() +
                 "2.5]\n",
             0},
        Case{"LineCountedAfterMultiLineString", "a = \"\"\"\n\n\n\"\"\"\nb = " + Arrays(33) + "\n", 5}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrabo::detail
