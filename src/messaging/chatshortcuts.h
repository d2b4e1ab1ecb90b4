// Abbreviations of the chat edit: the table read from "./atcshortcuts.txt", the expansion of the
// last word, and the caret mark "~" of an expanded phrase.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One abbreviation.
struct Tchatreplrec {
  std::string Key;   // compared exactly with the last word of the chat text
  std::string Text;  // the replacement; may hold "~" caret marks
};

// Entries 0 to ShortcutCount - 1 are valid, in the order of the file's lines; the array grows
// by 10 entries when it is full and shrinks only when a reload empties it.
extern std::vector<Tchatreplrec> ShortcutTable;
extern int32_t ShortcutCount;

inline constexpr char kShortcutFile[] = "./atcshortcuts.txt";
inline constexpr char kCaretMark = '~';

// The text with its last word (everything after the last blank) replaced: by the weather text
// of one of the four keywords "metarf", "metarw", "atism" and "atisi", else by the text of the
// first table entry whose key is the word. Unchanged when the word is neither.
std::string ExpandShortcut(const std::string& text);

// Appends the entries of the shortcut file to the table; a file that cannot be opened changes
// nothing. A line gives an entry when it splits at "=" into at least two tokens.
void LoadShortcuts();

// Empties the table: no entries, array length 0.
void ClearShortcuts();

// The text without its first caret mark; `caret` becomes the number of bytes before the mark.
// Without a mark the text comes back whole and `caret` is left as it was.
std::string StripCaretMark(const std::string& text, int32_t& caret);

// Unit initialisation (an empty table, then the file read) and finalisation.
void ChatshortcutsInitialization();
void ChatshortcutsFinalization();
