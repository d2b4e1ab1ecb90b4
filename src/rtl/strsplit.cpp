/*
 * Cuts a line with one cursor that walks it once. Each pass skips a delimiter (never before the
 * first token) and then blanks. It then reads either a quoted token, where doubled quotes collapse
 * to one, or a run up to the next delimiter or blank. The other helpers build on that rule: blank
 * splitting drops the empty tokens, and the first-token shortcut yields the same token 0 without
 * splitting the whole line.
 */
#include "rtl/strsplit.h"

#include <algorithm>

#include "rtl/errors.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::vector<std::string> SplitDelimited(std::string_view line, char delimiter, char quote) {
  std::vector<std::string> tokens;
  const size_t n = line.size();
  size_t pos = 0;
  bool first = true;
  auto skipBlanks = [&] {
    while (pos < n && IsBlank(line[pos])) ++pos;
  };
  while (pos < n) {
    // With ',' as delimiter, a,,b yields "a", "" and "b": only one comma is skipped per pass, so
    // the second comma meets an empty unquoted run.
    if (!first && line[pos] == delimiter) ++pos;
    skipBlanks();
    if (pos < n) {
      std::string token;
      if (line[pos] == quote) {
        ++pos;
        for (;;) {
          size_t q = line.find(quote, pos);
          // An unclosed quote takes the rest of the line as the token.
          if (q == std::string_view::npos) {
            token.append(line.substr(pos));
            pos = n;
            break;
          }
          token.append(line.substr(pos, q - pos));
          // A doubled quote keeps one quote and scanning resumes after the pair, so the quoted
          // text a""b gives a"b.
          if (q + 1 < n && line[q + 1] == quote) {
            token.push_back(quote);
            pos = q + 2;
          } else {
            pos = q + 1;
            break;
          }
        }
      } else {
        size_t start = pos;
        while (pos < n && line[pos] != delimiter && !IsBlank(line[pos])) ++pos;
        token.assign(line.substr(start, pos - start));
      }
      tokens.push_back(std::move(token));
    } else if (!first) {
      // Reached only when a delimiter is followed by nothing but blanks to the end: "a," yields
      // "a" and an empty last token, while a line of only blanks yields no token.
      tokens.emplace_back();
    }
    skipBlanks();
    first = false;
  }
  return tokens;
}

void RemoveEmptyTokens(std::vector<std::string>& tokens) {
  std::erase_if(tokens, [](const std::string& t) { return t.empty(); });
}

std::vector<std::string> SplitBlankTokens(std::string_view line) {
  std::vector<std::string> tokens = SplitDelimited(line, ' ');
  RemoveEmptyTokens(tokens);
  return tokens;
}

std::string_view FirstBlankToken(std::string_view line, std::string& scratch) {
  size_t pos = 0;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (pos == line.size()) return {};
  if (line[pos] == '"') {
    // Quoted texts may be empty (and then dropped) or hold blanks: leave them to the full rule.
    std::vector<std::string> tokens = SplitBlankTokens(line);
    if (tokens.empty()) return {};
    scratch = std::move(tokens[0]);
    return scratch;
  }
  // With the blank as delimiter an unquoted token is the run of non-blank bytes.
  size_t end = pos;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return line.substr(pos, end - pos);
}

const std::string& TokenAt(const std::vector<std::string>& tokens, size_t index) {
  if (index >= tokens.size()) throw ListIndexError(static_cast<long>(index));
  return tokens[index];
}

std::string TrimBlanks(const std::string& text) {
  auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
  auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
  return first < last ? std::string(first, last) : std::string();
}
