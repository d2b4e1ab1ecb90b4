// The delimited-text splitting rule with which every text-file reader cuts a line into tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts `line` into tokens. Tokens are separated by `delimiter` or by blanks (any byte of
// code 32 or less); a token that starts with `quote` runs to the next lone quote, a doubled
// quote inside it standing for one. A delimiter right at the start begins an empty first
// token, and a delimiter at the very end leaves an empty last token.
std::vector<std::string> SplitDelimited(std::string_view line, char delimiter, char quote = '"');

// The navigation files drop every empty token after splitting.
void RemoveEmptyTokens(std::vector<std::string>& tokens);

// SplitDelimited(line, ' ') without its empty tokens: the form every navigation reader uses.
std::vector<std::string> SplitBlankTokens(std::string_view line);

// Token 0 of SplitBlankTokens(line), found without cutting the rest of the line, so that a
// reader can classify a row cheaply. Empty when the line has no token (after the removal of
// empty tokens none is empty). The view points into `line`, or into `scratch` when the token
// is quoted.
std::string_view FirstBlankToken(std::string_view line, std::string& scratch);

// tokens[index]; ListIndexError when the line has fewer tokens.
const std::string& TokenAt(const std::vector<std::string>& tokens, size_t index);

// The text without leading and trailing blanks (characters of code 32 or less).
std::string TrimBlanks(const std::string& text);
