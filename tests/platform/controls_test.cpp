// Controls: state kept in the object, change events where the component library fires them,
// bytes that are not UTF-8 shown as Latin-1 and kept as they were.
#include "platform/controls.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/gtkutil.h"
#include "rtl/errors.h"
#include "tests/platform/gtk_fixture.h"

namespace {

// Each test gets a fresh 400 by 300 form made by Application.CreateForm after the base fixture's
// setup.
class ControlsTest : public GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    Application.CreateForm(form);
    form->SetClientSize(400, 300);
  }
  TForm* form = nullptr;
};

// Reads what the GTK entry shows. This can differ from TEdit::Text, which returns the bytes the
// control keeps.
std::string EntryText(const TEdit& e) { return gtk_entry_get_text(GTK_ENTRY(e.Widget())); }

}  // namespace

// Bytes that are not valid UTF-8 become one Latin-1 character each. For example, the cut-short
// lead byte C3 becomes U+00C3, written C3 83, and the rejected overlong pair C0 80 becomes C3 80
// C2 80. NUL becomes U+FFFD.
TEST(ToUtf8, KeepsUtf8AndShowsOtherBytesAsLatin1) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"LKPR_TW", "LKPR_TW"},
      {"\xC4\x8D\xC3\xA1", "\xC4\x8D\xC3\xA1"},  // valid UTF-8 stays
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},        // Latin-1 e acute
      {"\xC4\x8D\xFF", "\xC4\x8D\xC3\xBF"},      // mixed
      {"ab\xC3", "ab\xC3\x83"},                  // a sequence cut short
      {"\xC0\x80", "\xC3\x80\xC2\x80"},          // overlong: two bytes
      {std::string("a\0b", 3),
       "a\xEF\xBF\xBD"
       "b"},  // NUL cannot cross into C strings
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(c.in), c.out);
    // Every output must also pass GLib's UTF-8 check, which stops at the first NUL. The NUL
    // replacement is what keeps the trailing b checked.
    EXPECT_TRUE(g_utf8_validate(ToUtf8(c.in).c_str(), -1, nullptr));
  }
  // In "a", then the two-byte e acute, then "b", character 2 starts at byte 3. In the Latin-1
  // string, each invalid byte counts as one character, so byte 2 is character 2.
  EXPECT_EQ(CharToByteOffset("a\xC3\xA9"
                             "b",
                             2),
            3);
  EXPECT_EQ(ByteToCharOffset("\xE9t\xE9", 2), 2);
}

// The second SetText with the same text fires nothing, while clearing to the empty string is a
// change.
TEST_F(ControlsTest, EditSetTextFiresOnChangeWhenTheTextDiffers) {
  TEdit edit(form);
  int changes = 0;
  edit.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &edit);
    ++changes;
  };
  edit.SetText("LKPR");
  edit.SetText("LKPR");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(edit.Text(), "LKPR");
  EXPECT_EQ(EntryText(edit), "LKPR");
  edit.SetText("");
  EXPECT_EQ(changes, 2);

  // Typing (an insertion in the widget) fires it too, once per change.
  gint pos = 0;
  // This inserts at position 0 of the now empty entry. Text() follows what the widget reports.
  gtk_editable_insert_text(GTK_EDITABLE(edit.Widget()), "ab", 2, &pos);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(edit.Text(), "ab");
}

// A disabled edit, so no user input interferes. Each SetText fires OnChange and updates Text() at
// once, but the entry's own text only has to catch up within 1000 ms of pumping.
TEST_F(ControlsTest, AnEditNobodyTypesInShowsItsLatestTextSoonAfterManyChanges) {
  TEdit counter(form);
  counter.SetEnabled(false);
  int changes = 0;
  counter.OnChange = [&](TObject*) { ++changes; };
  for (int i = 1; i <= 1000; ++i) counter.SetText(std::to_string(i));
  EXPECT_EQ(changes, 1000);  // every change is an event at once
  EXPECT_EQ(counter.Text(), "1000");
  EXPECT_TRUE(PumpUntil([&] { return EntryText(counter) == "1000"; }, 1000));
}

TEST_F(ControlsTest, EditKeepsOriginalBytesAndSelectionCountsThem) {
  TEdit edit(form);
  int changes = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  const std::string latin1 = "\xE9t\xE9 ok";
  edit.SetText(latin1);
  EXPECT_EQ(edit.Text(), latin1);
  // The entry shows the Latin-1 bytes converted to UTF-8, while Text() keeps the originals.
  EXPECT_EQ(EntryText(edit), "\xC3\xA9t\xC3\xA9 ok");
  // The widget reporting the same characters again changes nothing.
  gtk_entry_set_text(GTK_ENTRY(edit.Widget()), "\xC3\xA9t\xC3\xA9 ok");
  // The widget reporting the converted form of the same text leaves the kept bytes alone and fires
  // no OnChange.
  EXPECT_EQ(edit.Text(), latin1);
  EXPECT_EQ(changes, 1);

  edit.SetText("a\xC3\xA9z");  // 4 bytes, 3 characters
  // A negative start moves the caret to the end. Positions count bytes, so the end of this 4-byte
  // text reads back as 4.
  edit.SetSelStart(-1);
  edit.SetSelLength(0);
  EXPECT_EQ(edit.SelStart(), 4);
  EXPECT_EQ(edit.SelLength(), 0);
  edit.SetSelStart(1);
  edit.SetSelLength(2);
  EXPECT_EQ(edit.SelStart(), 1);
  // Start 1 with length 2 covers exactly the two bytes of the e acute.
  EXPECT_EQ(edit.SelLength(), 2);
}

TEST_F(ControlsTest, EditPropertiesReadBackAsSet) {
  TEdit edit(form);
  EXPECT_EQ(edit.Color(), clWindow);
  edit.SetColor(clYellow);
  EXPECT_EQ(edit.Color(), clYellow);
  edit.SetColor(clWindow);
  EXPECT_EQ(edit.Color(), clWindow);
  edit.SetReadOnly(true);
  EXPECT_TRUE(edit.ReadOnly());
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(edit.Widget())));
  edit.SetEnabled(false);
  EXPECT_FALSE(edit.Enabled());
  EXPECT_FALSE(gtk_widget_is_sensitive(edit.Widget()));
  edit.SetFocus();
  // SetFocus on a disabled edit does nothing, and the form has no focused control.
  EXPECT_FALSE(edit.Focused());  // a disabled edit takes no focus
  EXPECT_EQ(form->FocusedControl(), nullptr);
  edit.SetEnabled(true);
  edit.SetFocus();
  EXPECT_EQ(form->FocusedControl(), &edit);
}

// With ecUppercase, each typed key gives one OnChange carrying the capitalized text so far.
TEST_F(ControlsTest, UppercaseEditTurnsTypedLettersToCapitals) {
  TEdit edit(form);
  edit.SetCharCase(ecUppercase);
  std::vector<std::string> seen;
  edit.OnChange = [&](TObject*) { seen.push_back(edit.Text()); };
  form->Show();
  edit.SetFocus();
  // The wait for mapping comes before the keys, which are sent to the form's widget and must reach
  // the focused edit.
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(edit.Widget()) != FALSE; }));
  for (guint k : {GDK_KEY_l, GDK_KEY_k, GDK_KEY_p, GDK_KEY_r}) {
    SendKey(form->Widget(), k, 0, true);
    SendKey(form->Widget(), k, 0, false);
  }
  EXPECT_EQ(edit.Text(), "LKPR");
  EXPECT_EQ(seen, (std::vector<std::string>{"L", "LK", "LKP", "LKPR"}));
  // Text set from code is kept as given, in lower case.
  edit.SetText("abc");  // only typing is turned
  EXPECT_EQ(edit.Text(), "abc");
}

TEST_F(ControlsTest, CheckBoxFiresOnChangeForANewStateFromCodeAndFromTheUser) {
  TCheckBox box(form);
  int changes = 0, clicks = 0;
  box.OnChange = [&](TObject*) { ++changes; };
  box.OnClick = [&](TObject*) { ++clicks; };
  // SetChecked fires OnChange only for a new state and never fires OnClick. The user's click
  // toggles the box and fires both.
  box.SetChecked(true);
  box.SetChecked(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box.Widget())));
  gtk_button_clicked(GTK_BUTTON(box.Widget()));  // the user's click
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(clicks, 1);

  box.SetCaption("On-line \xE9");
  EXPECT_EQ(box.Caption(), "On-line \xE9");
  // The caption keeps its Latin-1 byte, while the GTK label shows it in UTF-8.
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(box.Widget())), "On-line \xC3\xA9");
}

TEST_F(ControlsTest, CheckBoxMouseUpCarriesTheButtonAndARightClickChecksNothing) {
  TCheckBox box(form);
  box.SetBounds(10, 10, 100, 20);
  form->Show();
  PumpUntil([&] { return gtk_widget_get_mapped(box.Widget()); });
  std::vector<TMouseButton> ups;
  box.OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int) { ups.push_back(b); };
  // The button's event_window is the input window where it takes pointer events, so the synthetic
  // events are sent there.
  GdkWindow* w = GTK_BUTTON(box.Widget())->event_window;
  SendButton(box.Widget(), w, GDK_BUTTON_PRESS, 3, 5, 5);
  SendButton(box.Widget(), w, GDK_BUTTON_RELEASE, 3, 5, 5);
  EXPECT_EQ(ups, (std::vector<TMouseButton>{mbRight}));
  // A right click reports mbRight in OnMouseUp but does not toggle the box.
  EXPECT_FALSE(box.Checked());
}

TEST_F(ControlsTest, ButtonClickRunsOnClickThenGivesTheFormItsModalResult) {
  TButton ok(form);
  std::vector<int> order;
  // The handler records the form's ModalResult at click time. Seeing mrNone shows that OnClick
  // runs before the button's ModalResult is given to the form.
  ok.OnClick = [&](TObject*) { order.push_back(form->ModalResult()); };
  ok.SetModalResult(mrOk);
  gtk_button_clicked(GTK_BUTTON(ok.Widget()));
  EXPECT_EQ(order, (std::vector<int>{mrNone}));
  EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(ControlsTest, TextThatIsNotUtf8IsShownAsLatin1AndKeptAsBytes) {
  const std::string bytes = "Zpr\xE1vy \xFF\x80";  // Latin-1, not UTF-8
  const std::string shown = "Zpr\xC3\xA1vy \xC3\xBF\xC2\x80";
  TLabel label(form);
  label.SetCaption(bytes);
  EXPECT_EQ(label.Caption(), bytes);
  EXPECT_EQ(gtk_label_get_text(GTK_LABEL(label.Widget())), shown);
  TButton button(form);
  button.SetCaption(bytes);
  EXPECT_EQ(button.Caption(), bytes);
  form->SetCaption(bytes);
  EXPECT_EQ(form->Caption(), bytes);
  EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(form->Widget())), shown);
  TMemo memo(form);
  memo.AddLine(bytes);
  EXPECT_EQ(memo.Line(0), bytes);
  TCheckListBox list(form);
  list.Add(bytes);
  EXPECT_EQ(list.Item(0), bytes);
  // IndexOf matches against the stored bytes, not the shown UTF-8.
  EXPECT_EQ(list.IndexOf(bytes), 0);
  TMainMenu menu;
  TMenuItem item(&menu, bytes);
  EXPECT_EQ(item.Caption(), bytes);
  form->SetMenu(&menu);
  form->Show();
  EXPECT_TRUE(DrawNow(item.Widget()));  // by GTK and Pango; the fixture fails on any warning
  // The menu is removed again before the local menu objects go out of scope.
  form->SetMenu(nullptr);
}

// Control characters become caret notation, such as CR as ^M, ESC as ^[ and DEL as ^?. A C1
// control becomes M- followed by the caret form of the byte minus 0x80, so 0x85 gives 0x05 and
// then M-^E. The line and paragraph separators become the pilcrow U+00B6.
TEST(ToUtf8Line, SpellsOutWhatWouldBreakTheLineOrHasNoGlyph) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"RG001: QNH 1013", "RG001: QNH 1013"},
      {"a\r\nb", "a^M^Jb"},
      {"tab\there", "tab^Ihere"},
      {std::string("nul\0x", 5), "nul^@x"},
      {"\x1B[2J\x7F", "^[[2J^?"},
      {"\xC4\x8D\xC3\xA1", "\xC4\x8D\xC3\xA1"},  // valid UTF-8 stays
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},        // Latin-1 as in ToUtf8
      {"x\x85y", "xM-^Ey"},                      // a lone byte 0x85: NEL
      {"x\xC2\x85y\xC2\x9F", "xM-^EyM-^_"},      // C1 controls written in UTF-8
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a\xC2\xB6"
       "b\xC2\xB6"},  // line, paragraph separators
  };
  for (const Case& c : cases) {
    const std::string shown = ToUtf8Line(c.in);
    // The expected text is streamed so that a failure names its case.
    EXPECT_EQ(shown, c.out) << c.out;
    EXPECT_TRUE(g_utf8_validate(shown.c_str(), -1, nullptr)) << c.out;
  }
}

// A list or memo line of any bytes is one line of the usual height, and keeps its bytes.
TEST_F(ControlsTest, ALineOfAnyBytesStaysOneLineOfAListAndOfAMemo) {
  // RG006 is built with an explicit length of 19 so that it keeps the NUL after "nul ". RG007
  // carries 127 line feeds.
  const std::vector<std::string> lines = {
      "RG001: plain",
      "RG002: two\r\nlines",
      "RG003: \tcontrol \x01\x02\x1B\x7F",
      "RG004: bytes \x85\x80\xFF\xFE not UTF-8",
      "RG005: separators \xE2\x80\xA8\xE2\x80\xA9\xC2\x85",
      std::string("RG006: nul \0 inside", 19),
      "RG007: " + std::string(127, '\n'),
  };
  TCheckListBox list(form);
  list.SetBounds(0, 0, 400, 200);
  TMemo memo(form);
  memo.SetBounds(0, 200, 400, 100);
  for (const std::string& line : lines) {
    list.Add(line);
    memo.InsertLine(0, line);
  }
  form->Show();
  GtkTreeView* view = GTK_TREE_VIEW(list.FocusWidget());
  ASSERT_TRUE(DrawNow(GTK_WIDGET(view)));  // by GTK and Pango; the fixture fails on any warning
  // This is the height of a row's background area. Every row must match row 0, so no row's bytes
  // made it draw as several lines.
  auto rowHeight = [&](int row) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle area;
    gtk_tree_view_get_background_area(view, path, nullptr, &area);
    gtk_tree_path_free(path);
    return area.height;
  };
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Item(i), lines[static_cast<size_t>(i)]);
    EXPECT_EQ(rowHeight(i), rowHeight(0)) << lines[static_cast<size_t>(i)];
  }
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(memo.FocusWidget()));
  // GTK's buffer has as many lines as the memo reports, so embedded CR, LF or separators did not
  // split any line.
  EXPECT_EQ(gtk_text_buffer_get_line_count(buffer), memo.LineCount());
  for (int i = 0; i < memo.LineCount(); ++i) {
    EXPECT_EQ(memo.Line(i), lines[lines.size() - 1 - static_cast<size_t>(i)]);
  }
}

TEST_F(ControlsTest, MemoLinesAndCaret) {
  TMemo memo(form);
  memo.AddLine("*** Chat archive ***");
  memo.InsertLine(0, "B: two");
  memo.InsertLine(0, "A: one");
  EXPECT_EQ(memo.LineCount(), 3);
  // Text joins the lines with "\n" and adds no trailing newline.
  EXPECT_EQ(memo.Text(), "A: one\nB: two\n*** Chat archive ***");
  GtkTextBuffer* buffer =
      gtk_text_view_get_buffer(GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(memo.Widget()))));
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(buffer, &a, &b);
  // gtk_text_buffer_get_text returns a newly allocated string, which must be freed with g_free.
  gchar* text = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
  EXPECT_STREQ(text, "A: one\nB: two\n*** Chat archive ***");
  g_free(text);

  memo.SetCaretPos(2, 1);
  EXPECT_EQ(memo.CaretPos().Y, 1);
  EXPECT_EQ(memo.CaretPos().X, 2);
  memo.InsertLine(0, "C: three");  // the caret stays with its text
  EXPECT_EQ(memo.CaretPos().Y, 2);
  memo.SetCaretPos(0, 0);
  EXPECT_EQ(memo.CaretPos().Y, 0);

  // The lines are now C, A, B and the archive line. Deleting index 3 removes the archive line, and
  // then index 0 removes C.
  memo.DeleteLine(3);
  memo.DeleteLine(0);
  EXPECT_EQ(memo.Text(), "A: one\nB: two");
  // Index 2 is past the end of the two remaining lines, and -1 is below zero. Both throw
  // ListIndexError.
  EXPECT_THROW(memo.Line(2), ListIndexError);
  EXPECT_THROW(memo.DeleteLine(-1), ListIndexError);
  memo.ClearLines();
  EXPECT_EQ(memo.LineCount(), 0);
  memo.AddLine("only");
  // After ClearLines, AddLine gives a single line with no leading newline.
  EXPECT_EQ(memo.Text(), "only");
}

TEST_F(ControlsTest, MemoTextWholeWordWrapAndEnterWithoutReturns) {
  TMemo memo(form);
  // CRLF counts as one break, and the trailing "\n" adds an empty third line. Text() gives the
  // breaks back as "\n" only.
  memo.SetText("ATIS information Kilo\r\nwind 240 at 10KT\n");
  EXPECT_EQ(memo.LineCount(), 3);
  EXPECT_EQ(memo.Line(1), "wind 240 at 10KT");
  EXPECT_EQ(memo.Text(), "ATIS information Kilo\nwind 240 at 10KT\n");
  memo.SetText("");
  // An empty text has zero lines, not one empty line.
  EXPECT_EQ(memo.LineCount(), 0);

  GtkTextView* view = GTK_TEXT_VIEW(memo.FocusWidget());
  memo.SetWordWrap(true);
  EXPECT_EQ(gtk_text_view_get_wrap_mode(view), GTK_WRAP_WORD);
  GtkPolicyType horizontal, vertical;
  gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(memo.Widget()), &horizontal, &vertical);
  // Word wrap also turns horizontal scrolling off.
  EXPECT_EQ(horizontal, GTK_POLICY_NEVER);

  // Typed keys reach the memo; Enter breaks a line only while the memo wants returns.
  memo.SetText("ab");
  form->Show();
  gtk_widget_grab_focus(memo.FocusWidget());
  memo.SetCaretPos(2, 0);
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(memo.FocusWidget()) != FALSE; }));
  auto press = [&](guint key) {
    SendKey(form->Widget(), key, 0, true);
    SendKey(form->Widget(), key, 0, false);
  };
  press(GDK_KEY_Return);
  EXPECT_EQ(memo.Text(), "ab\n");
  memo.SetText("ab");
  memo.SetCaretPos(2, 0);
  // Without WantReturns, Return and keypad Enter insert nothing, while ordinary keys still type.
  memo.SetWantReturns(false);
  press(GDK_KEY_Return);
  press(GDK_KEY_KP_Enter);
  press(GDK_KEY_c);
  EXPECT_EQ(memo.Text(), "abc");
}

TEST_F(ControlsTest, EditMaxLengthLimitsTyping) {
  TEdit edit(form);
  edit.SetMaxLength(1);
  form->Show();
  edit.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(edit.Widget()) != FALSE; }));
  for (guint k : {GDK_KEY_k, GDK_KEY_l}) {
    SendKey(form->Widget(), k, 0, true);
    SendKey(form->Widget(), k, 0, false);
  }
  // MaxLength 1 lets the first key in and drops the second.
  EXPECT_EQ(edit.Text(), "k");
}

TEST_F(ControlsTest, MenuItemTickShowsCheckedAndAClickFiresOnlyOnClick) {
  TMainMenu menu;
  TMenuItem messages(&menu, "Messages");
  TMenuItem showMy(&messages, "Show my messages");
  TMenuItem dashes(&messages, "--------------------");
  int clicks = 0;
  showMy.OnClick = [&](TObject*) { ++clicks; };
  showMy.SetChecked(true);
  // SetChecked sets the tick without firing OnClick.
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(showMy.Widget()));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(showMy.Widget())));
  gtk_menu_item_activate(GTK_MENU_ITEM(showMy.Widget()));  // the user's choice
  EXPECT_EQ(clicks, 1);
  // Activation fires OnClick once but leaves the tick where SetChecked put it.
  EXPECT_TRUE(showMy.Checked());  // the handler decides about the tick
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(showMy.Widget())));
  showMy.SetChecked(false);
  EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(showMy.Widget())));
  // The item kept its place in the menu.
  GList* items = gtk_container_get_children(
      GTK_CONTAINER(gtk_menu_item_get_submenu(GTK_MENU_ITEM(messages.Widget()))));
  // After SetChecked the item's widget is a check menu item, and it is still the first child of
  // the submenu, before the dashes item.
  EXPECT_EQ(g_list_nth_data(items, 0), showMy.Widget());
  EXPECT_EQ(g_list_nth_data(items, 1), dashes.Widget());
  g_list_free(items);
}

TEST_F(ControlsTest, ImageShowsItsPictureAndReportsResizeAndMouse) {
  TImage image(form);
  int resizes = 0;
  image.OnResize = [&](TObject*) { ++resizes; };
  image.SetBounds(10, 10, 60, 40);
  image.SetBounds(20, 10, 60, 40);  // moved, not resized
  // Moving without changing the size fires no OnResize.
  EXPECT_EQ(resizes, 1);
  image.Picture().SetSize(60, 40);
  image.Picture().Canvas().Brush.Color = clRed;
  image.Picture().Canvas().FillRect(0, 0, 60, 40);
  form->Show();
  // Reads one pixel from the image's GdkWindow and packs it as 0xRRGGBB. It returns -1 if the read
  // fails.
  auto shownAt = [&](int x, int y) {
    GdkPixbuf* pb = gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(image.Widget()),
                                                 nullptr, x, y, 0, 0, 1, 1);
    if (pb == nullptr) return -1;
    const guchar* p = gdk_pixbuf_get_pixels(pb);
    int rgb = (p[0] << 16) | (p[1] << 8) | p[2];
    g_object_unref(pb);
    return rgb;
  };
  ASSERT_TRUE(DrawNow(image.Widget()));
  EXPECT_EQ(shownAt(5, 5), 0xFF0000);
  // Repainted after the change: by what the change asked of GTK, drawn as soon as GTK gets to it.
  image.Picture().Canvas().Brush.Color = clBlue;
  image.Picture().Canvas().FillRect(0, 0, 60, 40);
  EXPECT_TRUE(PumpUntil([&] {
    // Each pass forces GTK to process the window's pending updates before the pixel is read again.
    gdk_window_process_updates(gtk_widget_get_window(image.Widget()), TRUE);
    return shownAt(5, 5) == 0x0000FF;
  }));

  std::vector<std::pair<TMouseButton, int>> downs;
  image.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
    downs.push_back({b, x * 1000 + y});
  };
  SendButton(image.Widget(), gtk_widget_get_window(image.Widget()), GDK_BUTTON_PRESS, 2, 17, 23);
  SendButton(image.Widget(), gtk_widget_get_window(image.Widget()), GDK_BUTTON_RELEASE, 2, 17, 23);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].first, mbMiddle);
  // The press at (17, 23) arrives as mbMiddle and packs as 17 * 1000 + 23 = 17023. The release
  // adds no second OnMouseDown.
  EXPECT_EQ(downs[0].second, 17023);
}

// The text a control shows comes in the layer's default font from the start, whatever the
// order of its other properties: the windows' fixed places are laid out for it.
TEST_F(ControlsTest, EveryControlOfANewFormShowsTheDefaultFont) {
  TLabel label(form);
  TEdit edit(form);
  TButton button(form);
  TCheckBox box(form);
  TCheckListBox list(form);
  TMemo memo(form);
  // Captions after creation: a button or check box makes a new caption label for them.
  button.SetCaption("OK");
  box.SetCaption("On-line");
  label.SetCaption("ICAO c.");
  list.Add("CSA123");
  memo.AddLine("LKPR 161200Z");
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(list.FocusWidget()); }));

  // For a button or check box, the text is drawn by its child label, so the child's style is the
  // one checked.
  struct Shown {
    const char* name;
    const TControl& control;
    GtkWidget* text;  // the widget that draws the text
  } shown[] = {
      {"label", label, label.Widget()},
      {"edit", edit, edit.Widget()},
      {"button", button, gtk_bin_get_child(GTK_BIN(button.Widget()))},
      {"check box", box, gtk_bin_get_child(GTK_BIN(box.Widget()))},
      {"list", list, list.FocusWidget()},
      {"memo", memo, memo.FocusWidget()},
  };
  // A default-constructed TFont is the reference for the default name and size.
  const TFont standard;
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.control.Font().Name, standard.Name);
    EXPECT_EQ(s.control.Font().Size, standard.Size);
    ASSERT_NE(s.text, nullptr);
    const PangoFontDescription* desc = gtk_widget_get_style(s.text)->font_desc;
    EXPECT_STREQ(pango_font_description_get_family(desc), "Sans");
    // Pango sizes are in PANGO_SCALE units, so the expected value is the TFont size times
    // PANGO_SCALE.
    EXPECT_EQ(pango_font_description_get_size(desc), standard.Size * PANGO_SCALE);
  }

  // A font set later holds through a later caption too.
  TFont bold;
  bold.Bold = true;
  button.SetFont(bold);
  // The new caption makes a new child label, which must still carry the bold font set before it.
  button.SetCaption("Cancel");
  const PangoFontDescription* desc =
      gtk_widget_get_style(gtk_bin_get_child(GTK_BIN(button.Widget())))->font_desc;
  EXPECT_EQ(pango_font_description_get_weight(desc), PANGO_WEIGHT_BOLD);
}
