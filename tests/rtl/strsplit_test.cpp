/*
 * Tests the tokenizer. SplitDelimited splits at blanks and at a given delimiter, with quoted
 * tokens. SplitBlankTokens splits at blanks and drops empty quoted tokens, TokenAt throws
 * ListIndexError past the end, and TrimBlanks cuts blanks and control bytes at both ends. On
 * random lines, FirstBlankToken must give the first token of SplitBlankTokens.
 */
#include "rtl/strsplit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rtl/errors.h"

namespace {

using Tokens = std::vector<std::string>;

struct Case {
  std::string line;
  Tokens tokens;
};

// Blanks split too, so "a b=c" gives three tokens. Blanks beside the delimiter add no token, yet a
// delimiter at the end, or with only blanks after it, yields a final empty token; an empty or
// all-blank line yields none.
TEST(SplitDelimited, EqualsSignAsDelimiter) {
  const Case cases[] = {
      {"key=value", {"key", "value"}},
      {"key = two words", {"key", "two", "words"}},
      {"key=", {"key", ""}},
      {"=x", {"", "x"}},
      {"a==b", {"a", "", "b"}},
      {"a b=c", {"a", "b", "c"}},
      {"Disp1X =1.5", {"Disp1X", "1.5"}},
      {"key=\"two words\"", {"key", "two words"}},
      {"key=\"\"", {"key", ""}},
      {"key=  ", {"key", ""}},
      {"a =", {"a", ""}},
      {"=", {"", ""}},
      {"", {}},
      {"   ", {}},
      {"FIX=AB=C", {"FIX", "AB", "C"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitDelimited(c.line, '='), c.tokens) << c.line;
}

// Every byte up to 32 counts as a blank, carriage return, control bytes and NUL included, and a
// run of them makes one break.
TEST(SplitDelimited, BlankAsDelimiter) {
  const Case cases[] = {
      {"1 2000 1 1 LKPR", {"1", "2000", "1", "1", "LKPR"}},
      {"  1   2000\t\t1 \t1  LKPR  ", {"1", "2000", "1", "1", "LKPR"}},
      {"a\rb\x01"
       "c",
       {"a", "b", "c"}},
      {std::string("a\0b", 3), {"a", "b"}},
      // Bytes above 127 are ordinary characters, not blanks.
      {"\xe9t\xe9 \xa0x", {"\xe9t\xe9", "\xa0x"}},
      {"\t \r", {}},
  };
  for (const auto& c : cases) {
    Tokens t = SplitDelimited(c.line, ' ');
    EXPECT_EQ(t, c.tokens) << c.line;
  }
}

// A doubled quote inside a quoted token stands for one quote, and an unclosed quote runs to the
// end of the line. A closing quote ends the token even with no blank after it, while a quote
// inside an unquoted token is kept as text. The third argument picks the quote character.
TEST(SplitDelimited, QuotedTokens) {
  const Case cases[] = {
      {"\"two words\" x", {"two words", "x"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"a\"\"\"", {"a\""}},
      {"\"\"\"\"", {"\""}},
      {"\"unclosed text", {"unclosed text"}},
      {"\"\" x", {"", "x"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {"mid\"quote\" x", {"mid\"quote\"", "x"}},
      {"\"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitDelimited(c.line, ' '), c.tokens) << c.line;
  EXPECT_EQ(SplitDelimited("'a b'=c", '=', '\''), (Tokens{"a b", "c"}));
}

TEST(SplitBlankTokens, DropsEmptyQuotedTexts) {
  EXPECT_EQ(SplitBlankTokens("\"\" 10 \"\" x"), (Tokens{"10", "x"}));
  EXPECT_EQ(SplitBlankTokens("\"\""), Tokens{});
  EXPECT_EQ(SplitBlankTokens("a \"b c\" d"), (Tokens{"a", "b c", "d"}));
}

TEST(TokenAt, PastTheEndIsAListIndexError) {
  Tokens t{"a", "b"};
  EXPECT_EQ(TokenAt(t, 1), "b");
  EXPECT_THROW(TokenAt(t, 2), ListIndexError);
  EXPECT_THROW(TokenAt(Tokens{}, 0), ListIndexError);
}

// Draws 0 to 24 bytes uniformly from the pool; sizeof counts every entry, NUL included, because
// the pool is a char array and not a string literal.
std::string RandomLine(std::mt19937& rng) {
  static const char kBytes[] = {' ', ' ', ' ', '\t', '\r', '\x01', '\0', '"',    '"',    '=',
                                '1', '0', '4', 'x',  'A',  '.',    '-',  '\x80', '\xff', '\xe9'};
  std::uniform_int_distribution<int> len(0, 24);
  std::uniform_int_distribution<size_t> pick(0, sizeof kBytes - 1);
  std::string line;
  for (int i = len(rng); i > 0; --i) line.push_back(kBytes[pick(rng)]);
  return line;
}

// Without quotes, blank-delimited tokens are exactly the runs of non-blank bytes.
Tokens NonBlankRuns(const std::string& line) {
  Tokens runs;
  std::string run;
  for (char c : line) {
    // The cast makes bytes above 127 large, so only bytes 0 to 32 are blanks.
    if (static_cast<unsigned char>(c) <= 32) {
      if (!run.empty()) runs.push_back(run);
      run.clear();
    } else {
      run.push_back(c);
    }
  }
  if (!run.empty()) runs.push_back(run);
  return runs;
}

TEST(FirstBlankToken, AgreesWithTheFullRuleOnRandomLines) {
  // A fixed seed gives the same lines on every run.
  std::mt19937 rng(20240601);
  std::string scratch;
  for (int i = 0; i < 200000; ++i) {
    std::string line = RandomLine(rng);
    Tokens full = SplitBlankTokens(line);
    std::string_view token = FirstBlankToken(line, scratch);
    // An empty view stands for no token. This works because SplitBlankTokens drops empty quoted
    // tokens, so a real first token is never empty.
    ASSERT_EQ(token.empty(), full.empty()) << line;
    if (!full.empty()) {
      ASSERT_EQ(token, full[0]) << line;
    }
    // Quotes change the tokens, so only quote-free lines are held to the plain run rule.
    if (line.find('"') == std::string::npos) {
      ASSERT_EQ(full, NonBlankRuns(line)) << line;
    }
  }
}

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEnds) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  const Case cases[] = {
      {"OK-ABC", "OK-ABC"}, {"  OK-ABC \t", "OK-ABC"},  {"\x01OK ABC\r\n", "OK ABC"}, {"", ""},
      {" \t\x1f ", ""},     {"\xe9t\xe9", "\xe9t\xe9"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text;
}

}  // namespace
