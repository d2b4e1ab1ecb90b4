// Forms: closing, the main form, dialog frames, anchors and alignment, key preview, activation.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "tests/platform/gtk_fixture.h"

namespace {

// Each test starts with a 400x300 form created first, which makes it the main form; any forms a
// test creates come after it.
class FormsTest : public GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    Application.CreateForm(main);  // the first form: the main form
    main->SetCaption("Radar");
    main->SetClientSize(400, 300);
  }
  TForm* main = nullptr;
};

// Lets one EXPECT_EQ compare a control's whole geometry, and operator<< makes gtest print a
// failure as "l,t wxh".
struct Bounds {
  int l, t, w, h;
  bool operator==(const Bounds&) const = default;
};
Bounds Of(const TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << b.l << "," << b.t << " " << b.w << "x" << b.h;
}

}  // namespace

// The close box of a form that is not the main form hands OnClose caHide. The form is hidden but
// not destroyed, the application keeps running, and Show brings the form back.
TEST_F(FormsTest, ClosingAFormOtherThanTheMainOneHidesIt) {
  TForm* archive = nullptr;
  Application.CreateForm(archive);
  int closes = 0;
  archive->OnClose = [&](TObject*, TCloseAction& action) {
    EXPECT_EQ(action, caHide);
    ++closes;
  };
  archive->Show();
  // Waits until GTK has mapped the window, so that the delete event reaches a window that is on
  // screen.
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(archive->Widget()); }));
  SendDelete(archive->Widget());  // the frame's close box
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(archive->Visible());
  EXPECT_FALSE(gtk_widget_get_visible(archive->Widget()));
  EXPECT_FALSE(Application.Terminated());
  archive->Show();  // and it comes back as it was
  EXPECT_TRUE(gtk_widget_get_visible(archive->Widget()));
}

// The OnModal hook acts as the user, sending a delete to the frame while ShowModal is running. The
// form must then return mrCancel and leave no modal level open.
TEST_F(FormsTest, ClosingAModalFormByItsFrameReturnsCancel) {
  TForm* about = nullptr;
  Application.CreateForm(about);
  about->SetBorderStyle(bsDialog);
  about->SetClientSize(336, 180);
  Application.OnModal = [&](const ModalRequest& r) {
    EXPECT_EQ(r.kind, ModalRequest::Form);
    EXPECT_EQ(r.form, about);
    SendDelete(about->Widget());
  };
  EXPECT_EQ(about->ShowModal(), mrCancel);
  EXPECT_FALSE(about->Visible());
  EXPECT_EQ(Application.ModalDepth(), 0);
  EXPECT_FALSE(Application.Terminated());
}

// The check runs in a child process because Run blocks until the application ends. A 50 ms GLib
// timeout closes the main form, and the child exits with 0 only if OnClose ran once, Terminated is
// set and ExitCode is 0; otherwise it exits with 3.
TEST_F(FormsTest, ClosingTheMainFormEndsTheMainLoop) {
  EXPECT_EXIT(
      {
        int closes = 0;
        main->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
        g_timeout_add(
            50,
            [](gpointer data) -> gboolean {
              SendDelete(static_cast<TForm*>(data)->Widget());
              // Returning FALSE removes the timeout, so the delete is sent once.
              return FALSE;
            },
            main);
        Application.Run();
        std::exit(closes == 1 && Application.Terminated() && Application.ExitCode() == 0 ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(FormsTest, DialogFrameHasAFixedClientSize) {
  TForm* about = nullptr;
  Application.CreateForm(about);
  about->SetBorderStyle(bsDialog);
  about->SetClientSize(336, 180);
  about->Show();
  GtkAllocation a;
  // GTK may allocate in more than one pass under load: wait for the size asked for.
  PumpUntil([&] {
    gtk_widget_get_allocation(about->Container(), &a);
    return gtk_widget_get_mapped(about->Container()) && a.width == 336 && a.height == 180;
  });
  // The PumpUntil result is not checked, so these lines report the actual allocation if GTK never
  // reached the requested size.
  EXPECT_EQ(a.width, 336);
  EXPECT_EQ(a.height, 180);
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(about->Widget())));
  EXPECT_EQ(gtk_window_get_type_hint(GTK_WINDOW(about->Widget())), GDK_WINDOW_TYPE_HINT_DIALOG);
}

// Growing the client area from 400x300 to 500x400 adds 100 in each direction. Controls anchored
// right or bottom move by that amount, those anchored on both opposite sides stretch by it, and
// the label with default anchors stays where it is.
TEST_F(FormsTest, AnchorsKeepTheirDistancesAndClientFills) {
  TButton ok(main);
  ok.SetBounds(300, 250, 80, 24);
  ok.SetAnchors(akRight | akBottom);
  TEdit edit(main);
  edit.SetBounds(10, 10, 380, 24);
  edit.SetAnchors(akLeft | akTop | akRight);
  TMemo memo(main);
  memo.SetBounds(10, 40, 380, 200);
  memo.SetAnchors(akLeft | akTop | akRight | akBottom);
  TLabel fixed(main);
  fixed.SetBounds(10, 270, 50, 15);
  TPairSplitter split(main);
  split.SetBounds(0, 0, 200, 100);
  split.SetAnchors(akLeft | akTop | akRight | akBottom);
  split.SetPosition(60);
  TImage radar(&split.Side(0));
  radar.SetAlign(alClient);
  int resizes = 0;
  radar.OnResize = [&](TObject*) { ++resizes; };
  // Before any resize, the aligned image already fills pane 0: the splitter's width of 200 and a
  // height equal to the position of 60.
  EXPECT_EQ(Of(radar), (Bounds{0, 0, 200, 60}));

  main->SetClientSize(500, 400);
  EXPECT_EQ(Of(ok), (Bounds{400, 350, 80, 24}));
  EXPECT_EQ(Of(edit), (Bounds{10, 10, 480, 24}));
  EXPECT_EQ(Of(memo), (Bounds{10, 40, 480, 300}));
  EXPECT_EQ(Of(fixed), (Bounds{10, 270, 50, 15}));
  EXPECT_EQ(Of(split), (Bounds{0, 0, 300, 200}));
  // All of the extra height goes to the upper pane (60+100), so the image grows to 160 high and
  // gets exactly one OnResize.
  EXPECT_EQ(split.Position(), 160);  // the upper pane takes the room
  EXPECT_EQ(Of(radar), (Bounds{0, 0, 300, 160}));
  EXPECT_EQ(resizes, 1);

  // The same through GTK: the user makes the window smaller.
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(main->Container()); }));
  // The window is shrunk from 500x400 to 450x380, which moves the OK button back by 50 and 20 and
  // shrinks the memo to 430x280.
  gtk_window_resize(GTK_WINDOW(main->Widget()), 450, 380);
  ASSERT_TRUE(PumpUntil([&] { return main->ClientWidth() == 450; }));
  EXPECT_EQ(main->ClientHeight(), 380);
  EXPECT_EQ(Of(ok), (Bounds{350, 330, 80, 24}));
  EXPECT_EQ(Of(memo), (Bounds{10, 40, 430, 280}));
  // The control bounds change first and GTK's allocation follows later, so the test polls until
  // the button's widget reaches the same place.
  ASSERT_TRUE(PumpUntil([&] {
    GtkAllocation a;
    gtk_widget_get_allocation(ok.Widget(), &a);
    return a.x == 350 && a.y == 330 + 0 && a.width == 80;
  })) << "the widget follows the control";
}

// With key preview on, the form's OnKeyDown runs before the focused edit's handler, and setting
// the key to 0 stops it there. The backquote arrives as 192 with or without shift and is consumed;
// x (88) and keypad plus (107) reach the edit, so the edit's text becomes "x+".
TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndZeroConsumesThem) {
  TEdit chat(main);
  chat.SetBounds(10, 10, 200, 24);
  std::vector<std::string> order;
  main->SetKeyPreview(true);
  main->OnKeyDown = [&](TObject* sender, Word& key, TShiftState shift) {
    EXPECT_EQ(sender, main);
    order.push_back("form:" + std::to_string(key) + ((shift & ssShift) ? "+shift" : ""));
    if (key == VK_OEM_3) key = 0;
  };
  chat.OnKeyDown = [&](TObject*, Word& key, TShiftState) {
    order.push_back("edit:" + std::to_string(key));
  };
  main->Show();
  chat.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(chat.Widget()) != FALSE; }));
  SendKey(main->Widget(), GDK_KEY_grave, 49, true);
  SendKey(main->Widget(), GDK_KEY_asciitilde, 49, true, GDK_SHIFT_MASK);
  SendKey(main->Widget(), GDK_KEY_x, 53, true);
  SendKey(main->Widget(), GDK_KEY_KP_Add, 86, true);
  EXPECT_EQ(order, (std::vector<std::string>{"form:192", "form:192+shift", "form:88", "edit:88",
                                             "form:107", "edit:107"}));
  EXPECT_EQ(chat.Text(), "x+");  // the backquote never reached the edit

  order.clear();
  // With preview off, only the edit sees F1, which arrives as 112.
  main->SetKeyPreview(false);  // without preview the focused edit alone sees the key
  SendKey(main->Widget(), GDK_KEY_F1, 67, true);
  EXPECT_EQ(order, (std::vector<std::string>{"edit:112"}));

  std::vector<std::string> ups;
  main->SetKeyPreview(true);
  main->OnKeyUp = [&](TObject*, Word& key, TShiftState) {
    ups.push_back(std::to_string(key));
    key = 0;
  };
  // Key releases also go through the form's OnKeyUp while preview is on.
  SendKey(main->Widget(), GDK_KEY_KP_Add, 86, false);
  EXPECT_EQ(ups, (std::vector<std::string>{"107"}));
}

// Zeroing VK_TAB in the preview keeps the focus on the first edit. Once the handler is removed,
// Tab moves the focus to the second edit.
TEST_F(FormsTest, TabInAnEditMovesTheFocusUnlessConsumed) {
  TEdit first(main), second(main);
  first.SetBounds(10, 10, 100, 24);
  second.SetBounds(10, 40, 100, 24);
  main->Show();
  first.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(first.Widget()) != FALSE; }));
  main->SetKeyPreview(true);
  main->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
    if (key == VK_TAB && first.Focused()) key = 0;
  };
  SendKey(main->Widget(), GDK_KEY_Tab, 23, true);
  EXPECT_TRUE(first.Focused());
  main->OnKeyDown = nullptr;
  SendKey(main->Widget(), GDK_KEY_Tab, 23, true);
  EXPECT_TRUE(second.Focused());
}

TEST_F(FormsTest, ShowingAFormActivatesItOnce) {
  int activations = 0;
  main->OnActivate = [&](TObject*) { ++activations; };
  int shows = 0;
  main->OnShow = [&](TObject*) { ++shows; };
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return activations > 0; }));
  // The extra 50 ms of pumping gives a late duplicate activation time to show up before the counts
  // are checked.
  PumpFor(50);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(main->Active());
}

// OnCreate is set in the constructor but runs only inside CreateForm, after the form exists, and
// it sees the earlier form still as the main form.
TEST_F(FormsTest, CreateFormRunsOnCreateAndAModalFormGivesTheActivationBack) {
  struct Dialog : TForm {
    Dialog() {
      OnCreate = [this](TObject*) { created = Application.MainForm() != this; };
    }
    bool created = false;
  };
  Dialog* dialog = nullptr;
  Application.CreateForm(dialog);
  EXPECT_TRUE(dialog->created);  // run once the form exists, and the main form stays the first
  EXPECT_EQ(Application.MainForm(), main);

  int activations = 0;
  main->OnActivate = [&](TObject*) {
    // A modal form opened from the first activation takes the activation away, and closing it
    // activates the main form again, for a count of 2. The check on 1 stops the second activation
    // from reopening the dialog.
    if (++activations == 1) {
      Application.OnModal = [](const ModalRequest&) { Application.CloseModal(mrOk); };
      EXPECT_EQ(dialog->ShowModal(), mrOk);
      EXPECT_FALSE(main->Active());
    }
  };
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return activations == 2; }));
  EXPECT_TRUE(main->Active());
}

// The menu bar's own height lies above the client container, and the client keeps its full
// 400x300, so the menu adds to the window rather than taking room from the client.
TEST_F(FormsTest, MainMenuSitsAboveTheClientArea) {
  TMainMenu menu;
  TMenuItem system(&menu, "System");
  TMenuItem quit(&system, "Quit");
  main->SetMenu(&menu);
  TLabel label(main);
  label.SetBounds(0, 0, 50, 15);
  main->Show();
  GtkAllocation bar, client;
  // Wait for the menu bar's own size, however many passes GTK takes under load.
  PumpUntil([&] {
    gtk_widget_get_allocation(menu.Widget(), &bar);
    gtk_widget_get_allocation(main->Container(), &client);
    return gtk_widget_get_mapped(label.Widget()) && bar.height > 10 &&
           client.y >= bar.y + bar.height;
  });
  EXPECT_GT(bar.height, 10);
  EXPECT_GE(client.y, bar.y + bar.height);
  EXPECT_EQ(client.width, 400);
  EXPECT_EQ(client.height, 300);
  // The local menu is detached before it goes out of scope, because the form, made in SetUp, is
  // still in use when the menu is destroyed.
  main->SetMenu(nullptr);
}
