// The application object: nested modal loops that keep timers going, the test hook, the
// guard and its error dialog, and the timer component.
#include "platform/application.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/udp.h"
#include "platform/controls.h"
#include "platform/timer.h"
#include "rtl/errors.h"
#include "tests/platform/gtk_fixture.h"

namespace {

// Before each test, the base fixture's setup runs first, then Application.CreateForm fills in
// `main` through its argument, which starts as nullptr, and the form gets a 300 by 200 client
// area.
class AppTest : public GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    Application.CreateForm(main);
    main->SetClientSize(300, 200);
  }
  TForm* main = nullptr;
};

// The texts of the labels in a window, to see what a dialog shows.
void CollectLabels(GtkWidget* w, std::vector<std::string>& out) {
  if (GTK_IS_LABEL(w)) out.push_back(gtk_label_get_text(GTK_LABEL(w)));
  if (GTK_IS_CONTAINER(w)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList* c = children; c != nullptr; c = c->next) CollectLabels(GTK_WIDGET(c->data), out);
    g_list_free(children);
  }
}

// Only visible top-level windows whose title matches exactly are searched. If several windows
// match, their labels are merged into one vector. An empty result means no such window is showing.
std::vector<std::string> LabelsOfWindowTitled(const std::string& title) {
  std::vector<std::string> out;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    GtkWindow* win = GTK_WINDOW(w->data);
    const gchar* t = gtk_window_get_title(win);
    // Checking for a null title first matters because comparing a std::string with a null char
    // pointer is undefined.
    if (t != nullptr && title == t && gtk_widget_get_visible(GTK_WIDGET(win)))
      CollectLabels(GTK_WIDGET(win), out);
  }
  g_list_free(windows);
  return out;
}

}  // namespace

// The hook only records the request and never answers it, so the message box's nested loop keeps
// running. The timer's fifth tick ends that loop, which proves that timers fire while the box is
// open.
TEST_F(AppTest, TimerKeepsTickingWhileAMessageBoxIsOpen) {
  std::vector<ModalRequest> requests;
  Application.OnModal = [&](const ModalRequest& r) { requests.push_back(r); };  // answers later
  TTimer timer;
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    // CloseModal from inside the tick ends the innermost modal loop, and mrOk becomes what
    // MessageBox returns.
    if (ticks == 5) Application.CloseModal(mrOk);
  };
  main->Show();
  EXPECT_EQ(Application.MessageBox("Airport has no tower. First runway used as position.",
                                   "Reading data"),
            mrOk);
  // This is at least five rather than exactly five, because a tick already due may still run
  // before the loop unwinds.
  EXPECT_GE(ticks, 5);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, ModalRequest::MessageBox);
  EXPECT_EQ(requests[0].text, "Airport has no tower. First runway used as position.");
  EXPECT_EQ(requests[0].caption, "Reading data");
  EXPECT_EQ(Application.ModalDepth(), 0);
}

// The first tick opens a box, and its nested loop runs the same handler again at depth 1.
// SetEnabled(false) runs only after the box returns, so ticks two to four happen inside the box.
// The fourth tick closes it, which gives the depths {0, 1, 1, 1}.
TEST_F(AppTest, AHandlerRunsAgainWhileTheBoxItOpenedIsOpen) {
  TTimer timer;
  timer.SetInterval(10);
  std::vector<int> depths;
  timer.OnTimer = [&](TObject*) {
    depths.push_back(Application.ModalDepth());
    if (depths.size() == 1) {
      Application.MessageBox("Can not connect", "Connection error");
      timer.SetEnabled(false);
    } else if (depths.size() == 4) {
      Application.CloseModal(mrOk);
    }
  };
  ASSERT_TRUE(PumpUntil([&] { return !timer.Enabled(); }));
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 1, 1}));
}

// The hook is called from inside the box's own loop, so it sees depth 1. Closing there makes
// MessageBox return at once, and afterwards no visible window has that caption.
TEST_F(AppTest, HookAnswersAMessageBoxAtOnceFromInsideItsLoop) {
  int depthSeen = -1;
  Application.OnModal = [&](const ModalRequest&) {
    depthSeen = Application.ModalDepth();
    Application.CloseModal(mrOk);
  };
  EXPECT_EQ(Application.MessageBox("chyba pri odesilani", "odchozi data"), mrOk);
  EXPECT_EQ(depthSeen, 1);
  EXPECT_EQ(LabelsOfWindowTitled("odchozi data").size(), 0u);  // gone
}

// The first run ends through the OK button's ModalResult, which runs OnClose once and hides the
// dialog. The second run ends through CloseModal with mrCancel.
TEST_F(AppTest, ShowModalEndsWithTheButtonsModalResult) {
  TForm* dialog = nullptr;
  Application.CreateForm(dialog);
  dialog->SetCaption("Select airport");
  dialog->SetBorderStyle(bsDialog);
  dialog->SetClientSize(300, 400);
  TButton ok(dialog);
  ok.SetCaption("OK");
  ok.SetModalResult(mrOk);
  ok.SetBounds(213, 360, 75, 25);
  int closes = 0;
  dialog->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  Application.OnModal = [&](const ModalRequest& r) {
    EXPECT_EQ(r.kind, ModalRequest::Form);
    EXPECT_EQ(r.caption, "Select airport");
    EXPECT_TRUE(gtk_widget_get_visible(dialog->Widget()));
    gtk_button_clicked(GTK_BUTTON(ok.Widget()));
  };
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(dialog->Visible());

  Application.OnModal = [&](const ModalRequest&) { Application.CloseModal(mrCancel); };
  EXPECT_EQ(dialog->ShowModal(), mrCancel);

  // A form that refuses to close stays open until it agrees.
  int asked = 0;
  dialog->OnClose = [&](TObject*, TCloseAction& action) {
    // The first close request, the hook's mrCancel, is refused, so the dialog stays open. The
    // timer's CloseModal(mrOk) then asks again, OnClose agrees, and that second request is why
    // asked is 2.
    if (++asked == 1) action = caNone;
  };
  TTimer later;
  later.SetInterval(20);
  later.OnTimer = [&](TObject*) { Application.CloseModal(mrOk); };
  Application.OnModal = [&](const ModalRequest&) { Application.CloseModal(mrCancel); };
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(asked, 2);
}

// The guard catches an exception thrown from a handler called by GTK. The rest of the handler is
// skipped, and an error dialog shows the exception's message.
TEST_F(AppTest, AnExceptionEndsItsHandlerAndTheErrorDialogShowsItsMessage) {
  TButton button(main);
  int before = 0, after = 0;
  button.OnClick = [&](TObject*) {
    ++before;
    throw ConversionError("\"12a\" is an invalid integer");
    ++after;  // never reached
  };
  std::vector<ModalRequest> requests;
  std::vector<std::string> shown;
  Application.OnModal = [&](const ModalRequest& r) {
    requests.push_back(r);
    // The labels are read inside the hook because the "Error" window is visible only while its
    // modal loop runs.
    shown = LabelsOfWindowTitled("Error");
    Application.CloseModal(mrOk);
  };
  main->Show();
  gtk_button_clicked(GTK_BUTTON(button.Widget()));  // the click comes from GTK
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, ModalRequest::ErrorDialog);
  EXPECT_EQ(requests[0].text, "\"12a\" is an invalid integer");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "\"12a\" is an invalid integer");
  // Answering OK keeps the program running. The test after next shows that Cancel ends it instead.
  EXPECT_FALSE(Application.Terminated());  // OK goes on

  gtk_button_clicked(GTK_BUTTON(button.Widget()));  // and the program still serves events
  EXPECT_EQ(before, 2);
  EXPECT_EQ(requests.size(), 2u);
}

// The first throwing tick opens a dialog that the hook leaves unanswered. Later throws while it is
// open raise no second dialog, so the deepest depth stays 1. Tick 8 answers the dialog, then a
// later failure opens the second one, which tick 12 closes.
TEST_F(AppTest, TimerTicksGoThroughTheGuardAndErrorDialogsDoNotPileUp) {
  TTimer timer;
  timer.SetInterval(10);
  int ticks = 0, errors = 0, deepest = 0;
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    deepest = std::max(deepest, Application.ModalDepth());
    if (ticks == 8) Application.CloseModal(mrOk);  // the first dialog answered late
    if (ticks == 12) {
      timer.SetEnabled(false);
      Application.CloseModal(mrOk);
      return;
    }
    throw ListIndexError(7);
  };
  Application.OnModal = [&](const ModalRequest& r) {
    if (r.kind == ModalRequest::ErrorDialog) ++errors;
  };
  ASSERT_TRUE(PumpUntil([&] { return !timer.Enabled() && Application.ModalDepth() == 0; }));
  EXPECT_EQ(errors, 2);  // the first failure, then the first one after the answer
  EXPECT_EQ(deepest, 1);
}

// EXPECT_EXIT runs the block in a child process. Cancel in the error dialog must end the program
// so that Run returns with Terminated set. Exit code 11 therefore means an ExitCode of 1, and 3
// means Run returned without termination.
TEST_F(AppTest, CancelInTheErrorDialogEndsTheProgram) {
  EXPECT_EXIT(
      {
        TButton button(main);
        button.OnClick = [](TObject*) { throw ConversionError("bad"); };
        Application.OnModal = [](const ModalRequest&) { Application.CloseModal(mrCancel); };
        g_timeout_add(
            20,
            [](gpointer b) -> gboolean {
              gtk_button_clicked(GTK_BUTTON(static_cast<TButton*>(b)->Widget()));
              // Returning FALSE removes the GLib timeout source, so the click happens only once.
              return FALSE;
            },
            &button);
        Application.Run();  // returns once the program has been ended
        std::exit(Application.Terminated() ? Application.ExitCode() + 10 : 3);
      },
      testing::ExitedWithCode(11), "");
}

// If SetEnabled(true) or an unchanged SetInterval restarted the wait, the 10 ms pokes would keep
// pushing the 200 ms tick back, and it would never come. Two ticks within 3000 ms show that
// neither call restarts it.
TEST_F(AppTest, EnablingARunningTimerDoesNotRestartIt) {
  TTimer timer;
  timer.SetInterval(200);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  TTimer poke;  // pokes the timer far more often than it ticks
  poke.SetInterval(10);
  poke.OnTimer = [&](TObject*) {
    timer.SetEnabled(true);
    timer.SetInterval(200);  // the same interval is no change either
  };
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }, 3000));
}

// Every new interval starts the wait afresh, so the tick comes a whole interval after the last
// change, however late a loaded machine runs the changes; without the restart it would come
// 200 ms after the start, a few milliseconds after some change.
TEST_F(AppTest, ANewIntervalRestartsARunningTimer) {
  // There are forty pokes, each made 10 ms apart, and each one really changes the interval.
  constexpr int kPokes = 40;
  TTimer timer;
  timer.SetInterval(200);
  gint64 changed = g_get_monotonic_time();
  std::vector<gint64> sinceChange;  // microseconds from the last change to each tick
  timer.OnTimer = [&](TObject*) { sinceChange.push_back(g_get_monotonic_time() - changed); };
  TTimer poke;
  poke.SetInterval(10);
  int pokes = 0;
  poke.OnTimer = [&](TObject*) {
    if (pokes == kPokes) {
      poke.SetEnabled(false);
      return;
    }
    changed = g_get_monotonic_time();
    // Odd pokes set 201 and even pokes set 200, so every call differs from the previous interval.
    // After poke 40 the interval is 200.
    timer.SetInterval(++pokes % 2 ? 201 : 200);
  };
  ASSERT_TRUE(PumpUntil([&] { return !poke.Enabled() && !sinceChange.empty(); }, 20000));
  EXPECT_EQ(pokes, kPokes);
  // The 5 ms below 200 ms is slack for timer rounding. Any tick closer than that to a change means
  // the change did not restart the wait.
  for (gint64 us : sinceChange)
    EXPECT_GE(us, 195000) << "a tick " << us / 1000 << " ms after a change";
}

// Zero and negative intervals read back as 0, and the timer still reports itself enabled, yet
// nothing ticks during 60 ms of pumping.
TEST_F(AppTest, TimerWithoutAPositiveIntervalOrDisabledNeverTicks) {
  for (int64_t interval : {0, -5}) {
    TTimer timer;
    timer.SetInterval(interval);
    EXPECT_EQ(timer.Interval(), 0u);
    EXPECT_TRUE(timer.Enabled());
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    PumpFor(60);
    EXPECT_EQ(ticks, 0);
  }
  TTimer off;
  off.SetInterval(5);
  off.SetEnabled(false);
  int ticks = 0;
  off.OnTimer = [&](TObject*) { ++ticks; };
  PumpFor(60);
  EXPECT_EQ(ticks, 0);
  // Enabling the 5 ms timer after it was created disabled starts it ticking.
  off.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks > 0; }));
}

TEST_F(AppTest, SocketEventsGoThroughTheGuard) {
  TLUDPComponent receiver;
  // Port 0 lets the system pick a free port, and LocalPort reports the one chosen.
  ASSERT_TRUE(receiver.Listen(0, "127.0.0.1"));
  receiver.OnReceive = [&](TLSocket* socket) {
    char buffer[64];
    socket->Get(buffer, sizeof buffer);
    throw ConversionError("\"x\" is an invalid float");
  };
  std::vector<ModalRequest> requests;
  Application.OnModal = [&](const ModalRequest& r) {
    requests.push_back(r);
    Application.CloseModal(mrOk);
  };
  TLUDPComponent sender;
  // The sender also listens so that it has a bound socket to send from. SendTo returns the number
  // of bytes sent, which is all 4.
  ASSERT_TRUE(sender.Listen(0, "127.0.0.1"));
  ASSERT_EQ(sender.SendTo("ping", 4, "127.0.0.1:" + std::to_string(receiver.LocalPort())), 4);
  ASSERT_TRUE(PumpUntil([&] { return !requests.empty(); }));
  EXPECT_EQ(requests[0].kind, ModalRequest::ErrorDialog);
  EXPECT_EQ(requests[0].text, "\"x\" is an invalid float");
  // The exception ended only the handler, and the receiving socket stays connected.
  EXPECT_TRUE(receiver.Connected());  // the handler ended; the socket goes on
}
