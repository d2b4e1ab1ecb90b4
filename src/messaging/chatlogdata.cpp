/*
 * Keeps the chat log as a fixed array of 512 entries and a count, parallel to the main window's
 * chat list. Appending fills the next slot. Removal closes the gap and renumbers the entries after
 * it. Expiry names the first old unmarked entry, which the caller removes from both the log and
 * the list.
 */
#include "messaging/chatlogdata.h"

#include <algorithm>
#include <utility>

#include "rtl/clock.h"

textchat_msg ChatLog[kChatLogSize];
int32_t ChatCount = 0;

bool AppendChatEntry(uint32_t time, const std::string& callsign, const std::string& text,
                     int32_t listIndex) {
  // A negative count is refused like a full log.
  if (ChatCount < 0 || ChatCount >= kChatLogSize) return false;
  textchat_msg& entry = ChatLog[ChatCount];
  entry.Time = time;
  entry.Callsign = callsign;
  entry.Text = text;
  entry.ListIndex = listIndex;
  ++ChatCount;
  return true;
}

void RemoveChatEntry(int32_t k) {
  if (k < 0 || k >= ChatCount) return;
  // With three entries and k = 0, entries 1 and 2 move to 0 and 1, and the loop below sets their
  // ListIndex to 0 and 1.
  std::move(ChatLog + k + 1, ChatLog + ChatCount, ChatLog + k);
  --ChatCount;
  // The freed last slot is reset, which releases its strings.
  ChatLog[ChatCount] = textchat_msg{};
  for (int32_t i = k; i < ChatCount; ++i) ChatLog[i].ListIndex = i;
}

int32_t FirstExpiredChatEntry(uint32_t now, const std::function<bool(int32_t)>& marked) {
  for (int32_t k = 0; k < ChatCount; ++k) {
    // Only a strictly greater age expires: an age of exactly 800 hundredths stays.
    if (StampAge(now, ChatLog[k].Time) > kChatLineLifeHundredths && !marked(k)) return k;
  }
  return -1;
}

std::string PilotChatLine(const std::string& callsign, const std::string& text) {
  return callsign + ": " + text;
}

void ChatlogdataInitialization() { ChatCount = 0; }

void ChatlogdataFinalization() {
  for (textchat_msg& entry : ChatLog) entry = textchat_msg{};
  ChatCount = 0;
}
