// The real main window, freshly made, with its chat as the start-up leaves it: the outgoing
// text "Hello" under the callsign LKPR_TW. A toolkit warning fails the test, and at its end
// the chat list and the log must be in step.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "messaging/chatarchiv.h"
#include "messaging/chatlogdata.h"
#include "messaging/chatshortcuts.h"
#include "mplink/main_window_fixture.h"
#include "mplink/wire_writer.h"

class ChatWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    StationData.Callsign = "LKPR_TW";
    StationData.OutgoingChat = "Hello";
    previousLogHandler_ = g_log_set_default_handler(CountWarnings, &warnings_);
  }

  void TearDown() override {
    g_log_set_default_handler(previousLogHandler_, nullptr);
    EXPECT_EQ(warnings_, 0) << "the toolkit logged warnings";
    ExpectListAndLogInStep();
    MainWindowTest::TearDown();
  }

  // In the middle of a test: empty chat list, log and table; the archive holds its heading
  // line only.
  void ResetChat() {
    ClearChatLog();
    ClearTable();
    w.CLBpilots.Clear();
    Farchiv->Marchiv.ClearLines();
    Farchiv->Marchiv.AddLine("*** Chat archive ***");
  }

  // In the middle of a test: empty chat list and log; the pilots stay.
  void ClearChatLog() {
    w.CLBchat.Clear();
    ChatlogdataFinalization();
  }

  // A position datagram of the pilot, with a chat property when `chat` is given, through the
  // station's own parser.
  static void Hear(const std::string& callsign, const std::optional<std::string>& chat) {
    wire::Position p;
    p.callsign = callsign;
    wire::Datagram d = wire::PositionDatagram(p);
    if (chat) d.String(10002, *chat);
    d.SetLength();
    uint32_t msgId = 0;
    ParsePacket(d.bytes.data(), static_cast<int32_t>(d.bytes.size()), msgId);
  }

  // The chat list as text: its lines joined by " | ", a marked line led by "*".
  std::string ChatLines() const { return CheckedLines(w.CLBchat, " | "); }

  static std::string ArchiveLines() {
    std::string s;
    for (int i = 0; i < Farchiv->Marchiv.LineCount(); ++i) {
      s += (i ? " | " : "") + Farchiv->Marchiv.Line(i);
    }
    return s;
  }

  // Line k of the list and entry k of the log belong to the same message.
  void ExpectListAndLogInStep() const {
    ASSERT_EQ(ChatCount, w.CLBchat.Count());
    for (int32_t k = 0; k < ChatCount; ++k) {
      EXPECT_EQ(ChatLog[k].Text, w.CLBchat.Item(k)) << k;
      EXPECT_EQ(ChatLog[k].ListIndex, k) << k;
    }
  }

 private:
  static void CountWarnings(const gchar* domain, GLogLevelFlags level, const gchar* message,
                            gpointer data) {
    if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) {
      ++*static_cast<int*>(data);
      ADD_FAILURE() << (domain ? domain : "") << ": " << message;
    }
  }
  int warnings_ = 0;
  GLogFunc previousLogHandler_ = nullptr;
};
