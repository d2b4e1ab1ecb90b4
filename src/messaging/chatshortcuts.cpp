/*
 * Keeps the chat edit's abbreviation table and expands the last word of the chat text. The table
 * is a vector grown in steps of ten, with ShortcutCount marking its filled part, and it is loaded
 * line by line from the shortcut file. Four keywords are checked before the table and map straight
 * to the current weather strings. After an expansion, StripCaretMark lets the edit put the caret
 * where the phrase marks it.
 */
#include "messaging/chatshortcuts.h"

#include "rtl/strsplit.h"
#include "rtl/textfile.h"
#include "weather/atiscompose.h"
#include "weather/metardecoder.h"

std::vector<Tchatreplrec> ShortcutTable;
int32_t ShortcutCount = 0;

namespace {

// The keyword's text, or nullptr when the word is no keyword. Keywords go before the table,
// so a file entry of the same name never takes effect.
const std::string* KeywordText(const std::string& word) {
  // The keywords return pointers to the weather strings themselves, so an expansion gives their
  // text at that moment.
  if (word == "metarf") return &MetarFullText;
  if (word == "metarw") return &MetarWindText;
  if (word == "atism") return &AtisMessage;
  if (word == "atisi") return &InfoMessage;
  return nullptr;
}

void AppendShortcut(const std::string& key, const std::string& text) {
  if (static_cast<int32_t>(ShortcutTable.size()) <= ShortcutCount) {
    // The vector grows only when full: at count 10 with size 10 it becomes 20.
    ShortcutTable.resize(static_cast<size_t>(ShortcutCount) + 10);
  }
  Tchatreplrec& entry = ShortcutTable[static_cast<size_t>(ShortcutCount)];
  entry.Key = key;
  entry.Text = text;
  ++ShortcutCount;
}

}  // namespace

std::string ExpandShortcut(const std::string& text) {
  const std::string::size_type blank = text.rfind(' ');
  // Without a blank, the whole text is the word. A trailing blank makes the word empty, which then
  // matches only an entry with an empty key.
  const std::string::size_type wordStart = blank == std::string::npos ? 0 : blank + 1;
  const std::string head = text.substr(0, wordStart);
  const std::string word = text.substr(wordStart);
  if (const std::string* keyword = KeywordText(word)) return head + *keyword;
  for (int32_t i = 0; i < ShortcutCount; ++i) {
    const Tchatreplrec& entry = ShortcutTable[static_cast<size_t>(i)];
    if (entry.Key == word) return head + entry.Text;
  }
  return text;
}

void LoadShortcuts() {
  TextFileReader file;
  if (!file.Open(kShortcutFile)) return;
  std::string line;
  while (file.ReadLine(line)) {
    const std::vector<std::string> tokens = SplitDelimited(line, '=');
    // Only the first two tokens are used, so any text after a second "=" is dropped.
    if (tokens.size() >= 2) AppendShortcut(tokens[0], tokens[1]);
  }
}

void ClearShortcuts() {
  ShortcutTable.clear();
  ShortcutTable.shrink_to_fit();
  ShortcutCount = 0;
}

std::string StripCaretMark(const std::string& text, int32_t& caret) {
  const std::string::size_type mark = text.find(kCaretMark);
  if (mark == std::string::npos) return text;
  caret = static_cast<int32_t>(mark);
  // The single mark byte is cut out: "ab~cd" gives "abcd" with caret 2.
  return text.substr(0, mark) + text.substr(mark + 1);
}

void ChatshortcutsInitialization() {
  // Loading appends, so the count is reset before the file is read.
  ShortcutCount = 0;
  LoadShortcuts();
}

void ChatshortcutsFinalization() { ClearShortcuts(); }
