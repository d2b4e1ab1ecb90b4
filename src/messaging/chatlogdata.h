// The chat log: one entry per line of the main window's chat list, with the time it was added.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One line of the chat list as the log keeps it.
struct textchat_msg {
  uint32_t Time = 0;      // hundredths of a second since midnight, when the line was added
  std::string Callsign;   // the sender; the station's own callsign for its own lines
  std::string Text;       // the line exactly as the chat list holds it
  int32_t ListIndex = 0;  // the line's index in the chat list
};

constexpr int32_t kChatLogSize = 512;
// An unmarked line older than this (hundredths of a second) leaves the chat list.
constexpr uint32_t kChatLineLifeHundredths = 800;

// Line k of the chat list and entry k belong to the same message, for k below ChatCount.
extern textchat_msg ChatLog[kChatLogSize];
extern int32_t ChatCount;

// Fills entry ChatCount and counts it. False, with nothing changed, while the log is full.
bool AppendChatEntry(uint32_t time, const std::string& callsign, const std::string& text,
                     int32_t listIndex);

// Removes entry k: the later entries move one place down, each taking its new index as its
// ListIndex, and ChatCount goes down by one. An index outside the valid entries changes
// nothing.
void RemoveChatEntry(int32_t k);

// The first entry, in list order, older than eight seconds at `now` (the age running on
// across midnight) whose line is not marked; -1 when there is none.
int32_t FirstExpiredChatEntry(uint32_t now, const std::function<bool(int32_t)>& marked);

// A pilot's chat line: his callsign, ": " and his text.
std::string PilotChatLine(const std::string& callsign, const std::string& text);

// Unit initialisation (an empty log) and finalisation (the log's strings released).
void ChatlogdataInitialization();
void ChatlogdataFinalization();
