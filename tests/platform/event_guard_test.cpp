// Every kind of event with a handler that throws: one error dialog, then the program goes on
// (modal windows still show and return, message boxes still work, the next error is shown).
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/udp.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/timer.h"
#include "rtl/errors.h"
#include "tests/platform/gtk_fixture.h"

namespace {

// The windows and components every case may use, made afresh for each case.
struct Stage {
  TForm* main = nullptr;
  TForm* dialog = nullptr;
  std::unique_ptr<TButton> button, dialogButton;
  std::unique_ptr<TCheckBox> check;
  std::unique_ptr<TCheckListBox> list;
  std::unique_ptr<TImage> image, paneImage;
  std::unique_ptr<TPairSplitter> splitter;
  std::unique_ptr<TMainMenu> menu;
  std::unique_ptr<TMenuItem> item;
  std::unique_ptr<TTimer> timer;
  std::unique_ptr<TLUDPComponent> receiver, sender;
  int dialogResult = mrNone;  // what the last ShowModal of `dialog` returned
  int dialogHooks = 0;        // how often the hook saw `dialog` open
};

// The message every case's handler throws, once.
const char* const kMessage = "\"12a\" is an invalid integer";

// A handler that fails on its first call only: a second dialog would then be a second report
// of one failure, not a second failure.
std::function<void()> ThrowOnce() {
  auto calls = std::make_shared<int>(0);
  return [calls] {
    if (++*calls == 1) throw ConversionError(kMessage);
  };
}

struct EventCase {
  const char* name;
  std::function<void(Stage&)> arm;   // wires the throwing handler
  std::function<void(Stage&)> fire;  // delivers the event as GTK or the socket would
};

void ClickButton(TButton& b) { gtk_button_clicked(GTK_BUTTON(b.Widget())); }

// The main form's button opens the dialog modally, as a handler of the program would.
void OpenDialogFromButton(Stage& s) {
  s.button->OnClick = [&s](TObject*) { s.dialogResult = s.dialog->ShowModal(); };
  ClickButton(*s.button);
}

void PressList(Stage& s, GdkEventType type) {
  GtkTreeView* view = GTK_TREE_VIEW(s.list->FocusWidget());
  SendButton(GTK_WIDGET(view), gtk_tree_view_get_bin_window(view), type, 1, 20, 5);
}

const EventCase kCases[] = {
    {"ButtonClick", [](Stage& s) { s.button->OnClick = [f = ThrowOnce()](TObject*) { f(); }; },
     [](Stage& s) { ClickButton(*s.button); }},
    {"CheckToggle", [](Stage& s) { s.check->OnChange = [f = ThrowOnce()](TObject*) { f(); }; },
     [](Stage& s) { gtk_button_clicked(GTK_BUTTON(s.check->Widget())); }},
    {"ListPress",
     [](Stage& s) {
       s.list->OnMouseDown = [f = ThrowOnce()](TObject*, TMouseButton, TShiftState, int, int) {
         f();
       };
     },
     [](Stage& s) {
       PressList(s, GDK_BUTTON_PRESS);
       PressList(s, GDK_BUTTON_RELEASE);
     }},
    {"ListRelease",
     [](Stage& s) {
       s.list->OnMouseUp = [f = ThrowOnce()](TObject*, TMouseButton, TShiftState, int, int) {
         f();
       };
     },
     [](Stage& s) {
       PressList(s, GDK_BUTTON_PRESS);
       PressList(s, GDK_BUTTON_RELEASE);
     }},
    {"MenuActivate", [](Stage& s) { s.item->OnClick = [f = ThrowOnce()](TObject*) { f(); }; },
     [](Stage& s) { gtk_menu_item_activate(GTK_MENU_ITEM(s.item->Widget())); }},
    {"KeyDown",
     [](Stage& s) {
       s.main->SetKeyPreview(true);
       s.main->OnKeyDown = [f = ThrowOnce()](TObject*, Word&, TShiftState) { f(); };
     },
     [](Stage& s) { SendKey(s.main->Widget(), GDK_KEY_F1, 67, true); }},
    {"Timer", [](Stage& s) { s.timer->OnTimer = [f = ThrowOnce()](TObject*) { f(); }; },
     [](Stage& s) { s.timer->SetEnabled(true); }},
    {"SocketReceive",
     [](Stage& s) {
       s.receiver->OnReceive = [f = ThrowOnce()](TLSocket* socket) {
         char buffer[16];
         socket->Get(buffer, sizeof buffer);
         f();
       };
     },
     [](Stage& s) {
       std::string to = "127.0.0.1:" + std::to_string(s.receiver->LocalPort());
       ASSERT_EQ(s.sender->SendTo("ping", 4, to), 4);
     }},
    {"Resize", [](Stage& s) { s.image->OnResize = [f = ThrowOnce()](TObject*) { f(); }; },
     [](Stage& s) { gtk_window_resize(GTK_WINDOW(s.main->Widget()), 460, 350); }},
    {"SplitterDrag", [](Stage& s) { s.paneImage->OnResize = [f = ThrowOnce()](TObject*) { f(); }; },
     [](Stage& s) { gtk_paned_set_position(GTK_PANED(s.splitter->Widget()), 90); }},
    {"ModalShow", [](Stage& s) { s.dialog->OnShow = [f = ThrowOnce()](TObject*) { f(); }; },
     OpenDialogFromButton},
    {"ModalClose",
     [](Stage& s) { s.dialog->OnClose = [f = ThrowOnce()](TObject*, TCloseAction&) { f(); }; },
     OpenDialogFromButton},
    {"CloseBoxOfAWindow",
     [](Stage& s) { s.dialog->OnClose = [f = ThrowOnce()](TObject*, TCloseAction&) { f(); }; },
     [](Stage& s) {
       s.dialog->Show();
       ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_realized(s.dialog->Widget()); }));
       SendDelete(s.dialog->Widget());
       EXPECT_FALSE(s.dialog->Visible());  // a close handler that failed keeps nothing open
     }},
    {"ButtonInAModalForm",
     [](Stage& s) { s.dialogButton->OnClick = [f = ThrowOnce()](TObject*) { f(); }; },
     OpenDialogFromButton},
};

class EventGuardTest : public GtkTest, public testing::WithParamInterface<EventCase> {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    Stage& s = stage;
    Application.CreateForm(s.main);
    s.main->SetCaption("Radar");
    s.main->SetClientSize(400, 300);
    s.menu = std::make_unique<TMainMenu>();
    s.item = std::make_unique<TMenuItem>(s.menu.get(), "File");
    s.main->SetMenu(s.menu.get());
    s.button = std::make_unique<TButton>(s.main);
    s.button->SetBounds(8, 8, 75, 25);
    s.check = std::make_unique<TCheckBox>(s.main);
    s.check->SetBounds(100, 8, 90, 20);
    s.check->SetCaption("on-line");
    s.list = std::make_unique<TCheckListBox>(s.main);
    s.list->SetBounds(8, 40, 180, 100);
    for (const char* line : {"CSA123", "DLH45", "OK-ABC"}) s.list->Add(line);
    s.image = std::make_unique<TImage>(s.main);
    s.image->SetBounds(200, 40, 190, 100);
    s.image->SetAnchors(akLeft | akTop | akRight | akBottom);
    s.splitter = std::make_unique<TPairSplitter>(s.main);
    s.splitter->SetBounds(8, 150, 180, 140);
    s.splitter->SetPosition(60);
    s.paneImage = std::make_unique<TImage>(&s.splitter->Side(0));
    s.paneImage->SetAlign(alClient);
    s.timer = std::make_unique<TTimer>();
    s.timer->SetEnabled(false);
    s.timer->SetInterval(10);
    s.receiver = std::make_unique<TLUDPComponent>();
    ASSERT_TRUE(s.receiver->Listen(0, "127.0.0.1"));
    s.sender = std::make_unique<TLUDPComponent>();
    ASSERT_TRUE(s.sender->Listen(0, "127.0.0.1"));

    Application.CreateForm(s.dialog);
    s.dialog->SetCaption("Runways");
    s.dialog->SetBorderStyle(bsDialog);
    s.dialog->SetClientSize(200, 120);
    s.dialogButton = std::make_unique<TButton>(s.dialog);
    s.dialogButton->SetBounds(60, 80, 75, 25);

    // The hook answers every window; a dialog whose button is wired is answered by that button
    // first, as a user would press it.
    Application.OnModal = [this](const ModalRequest& r) {
      requests.push_back(r);
      if (r.kind == ModalRequest::Form && r.form == stage.dialog) {
        ++stage.dialogHooks;
        EXPECT_TRUE(gtk_widget_get_visible(stage.dialog->Widget()));
        if (stage.dialogButton->OnClick) ClickButton(*stage.dialogButton);
      }
      Application.CloseModal(mrOk);
    };

    s.main->Show();
    ASSERT_TRUE(PumpUntil([&] {
      GtkAllocation a;
      gtk_widget_get_allocation(s.splitter->Widget(), &a);
      return gtk_widget_get_mapped(s.list->FocusWidget()) && a.height == 140;
    }));
  }

  void TearDown() override {
    Application.OnModal = nullptr;
    stage.main->SetMenu(nullptr);
    Stage& s = stage;
    s.item.reset();
    s.menu.reset();
    s.sender.reset();
    s.receiver.reset();
    s.timer.reset();
    s.paneImage.reset();
    s.splitter.reset();
    s.image.reset();
    s.list.reset();
    s.check.reset();
    s.button.reset();
    s.dialogButton.reset();
    GtkTest::TearDown();
  }

  std::vector<std::string> ErrorTexts() const {
    std::vector<std::string> texts;
    for (const ModalRequest& r : requests) {
      if (r.kind == ModalRequest::ErrorDialog) texts.push_back(r.text);
    }
    return texts;
  }

  bool Saw(ModalRequest::Kind kind, const std::string& text) const {
    for (const ModalRequest& r : requests) {
      if (r.kind == kind && r.text == text) return true;
    }
    return false;
  }

  Stage stage;
  std::vector<ModalRequest> requests;
};

TEST_P(EventGuardTest, OneErrorDialogAndTheProgramGoesOn) {
  Stage& s = stage;
  GetParam().arm(s);
  GetParam().fire(s);
  ASSERT_TRUE(PumpUntil([&] { return !ErrorTexts().empty(); })) << "no error dialog";
  EXPECT_EQ(Application.ModalDepth(), 0);
  EXPECT_FALSE(Application.Terminated());
  EXPECT_FALSE(s.dialog->IsModal());
  if (s.dialogHooks > 0) {
    EXPECT_EQ(s.dialogResult, mrOk);  // the modal window that failed was shown and returned
    EXPECT_FALSE(s.dialog->Visible());
  }

  // A modal window shows and returns its result again.
  s.dialog->OnShow = nullptr;
  s.dialog->OnClose = nullptr;
  s.dialogButton->OnClick = nullptr;
  int hooksBefore = s.dialogHooks;
  EXPECT_EQ(s.dialog->ShowModal(), mrOk);
  EXPECT_EQ(s.dialogHooks, hooksBefore + 1);
  EXPECT_EQ(Application.ModalDepth(), 0);

  // A message box opens and is answered.
  EXPECT_EQ(Application.MessageBox("Still here", "Check"), mrOk);
  EXPECT_TRUE(Saw(ModalRequest::MessageBox, "Still here"));

  // The next failure opens its own dialog.
  s.button->OnClick = [](TObject*) { throw ListIndexError(7); };
  ClickButton(*s.button);
  std::vector<std::string> texts = ErrorTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], kMessage);
  EXPECT_NE(texts[1], kMessage);
  EXPECT_EQ(Application.ModalDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, EventGuardTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EventCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
