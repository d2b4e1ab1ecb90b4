// The check-list box: sorted lines without regard to case, checks and selection that stay
// with their lines, and the events of a click in the component library's order.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "rtl/errors.h"
#include "tests/platform/gtk_fixture.h"

namespace {

// Each test gets a form holding a check-list box whose handlers append each event to log as its
// name, with R for the right button on mouse events, and the ItemIndex at the moment it fired.
class ListTest : public GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    Application.CreateForm(form);
    form->SetClientSize(300, 300);
    list = new TCheckListBox(form);
    list->SetBounds(10, 10, 200, 250);
    list->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
      log.push_back(std::string("down") + (b == mbRight ? "R" : "") + ":" +
                    std::to_string(list->ItemIndex()));
    };
    list->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) {
      log.push_back(std::string("up") + (b == mbRight ? "R" : "") + ":" +
                    std::to_string(list->ItemIndex()));
    };
    list->OnClick = [this](TObject*) {
      log.push_back("click:" + std::to_string(list->ItemIndex()));
    };
    list->OnClickCheck = [this](TObject*) { log.push_back("check"); };
    list->OnDblClick = [this](TObject*) { log.push_back("dbl"); };
  }
  // The list is deleted before the base TearDown releases the forms.
  void TearDown() override {
    delete list;
    GtkTest::TearDown();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->Item(i));
    return out;
  }
  // The widget shows what the object holds.
  void ExpectMirrored() {
    // Column 0 of the model holds the check and column 1 the text; both, and the view's selection,
    // are compared row by row with the object.
    GtkTreeView* view = GTK_TREE_VIEW(list->FocusWidget());
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    ASSERT_EQ(gtk_tree_model_iter_n_children(model, nullptr), list->Count());
    for (int i = 0; i < list->Count(); ++i) {
      GtkTreeIter iter;
      gtk_tree_model_iter_nth_child(model, &iter, nullptr, i);
      gboolean checked;
      gchar* text;
      gtk_tree_model_get(model, &iter, 0, &checked, 1, &text, -1);
      EXPECT_EQ(static_cast<bool>(checked), list->Checked(i)) << i;
      EXPECT_EQ(std::string(text), list->Item(i)) << i;
      g_free(text);
      GtkTreePath* path = gtk_tree_path_new_from_indices(i, -1);
      EXPECT_EQ(static_cast<bool>(
                    gtk_tree_selection_path_is_selected(gtk_tree_view_get_selection(view), path)),
                list->Selected(i))
          << i;
      gtk_tree_path_free(path);
    }
  }
  TForm* form = nullptr;
  TCheckListBox* list = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(ListTest, SortedModeOrdersAndLooksUpWithoutRegardToCase) {
  list->SetSorted(true);
  // Add returns the index the line landed on: abc123 goes before OK-CSA, Zulu1 after both, DLH4AB
  // between them.
  EXPECT_EQ(list->Add("OK-CSA"), 0);
  EXPECT_EQ(list->Add("abc123"), 0);
  EXPECT_EQ(list->Add("Zulu1"), 2);
  EXPECT_EQ(list->Add("DLH4AB"), 1);
  EXPECT_EQ(list->Add("_tower"), 4);  // '_' sorts after the letters, as in upper case
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc123", "DLH4AB", "OK-CSA", "Zulu1", "_tower"}));
  // Lookups in sorted mode ignore case but need the whole line: a prefix gives -1.
  EXPECT_EQ(list->IndexOf("ABC123"), 0);
  EXPECT_EQ(list->IndexOf("ok-csa"), 2);
  EXPECT_EQ(list->IndexOf("OK-CS"), -1);
  ExpectMirrored();

  list->SetSorted(false);  // unsorted lists compare exactly
  EXPECT_EQ(list->IndexOf("ok-csa"), -1);
  // Unsorted Add appends at the end, index 5 after five lines.
  EXPECT_EQ(list->Add("AAA"), 5);
}

TEST_F(ListTest, SettingSortedSortsTheLinesWithTheirChecks) {
  list->Add("b");
  list->Add("C");
  list->Add("a");
  list->SetChecked(1, true);
  list->SetItemIndex(2);
  // Sorting moves the check of C from index 1 to 2 and the selection of a from 2 to 0.
  list->SetSorted(true);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_TRUE(list->Checked(2));
  EXPECT_EQ(list->ItemIndex(), 0);
  ExpectMirrored();
}

TEST_F(ListTest, ChecksAndSelectionStayWithTheirLines) {
  list->SetSorted(true);
  for (const char* s : {"CSA1", "DLH2", "KLM3", "SAS4"}) list->Add(s);
  list->SetChecked(list->IndexOf("KLM3"), true);
  list->SetItemIndex(list->IndexOf("DLH2"));
  // AFR0 sorts first and shifts every index by one; ItemIndex and the checks follow their lines.
  list->Add("AFR0");  // before both
  EXPECT_EQ(list->Item(list->ItemIndex()), "DLH2");
  EXPECT_TRUE(list->Checked(list->IndexOf("KLM3")));
  EXPECT_FALSE(list->Checked(list->IndexOf("DLH2")));
  ExpectMirrored();
  list->Delete(list->IndexOf("CSA1"));
  EXPECT_EQ(list->Item(list->ItemIndex()), "DLH2");
  EXPECT_TRUE(list->Checked(list->IndexOf("KLM3")));
  ExpectMirrored();
  list->Delete(list->IndexOf("DLH2"));  // the selected line: nothing selected afterwards
  EXPECT_EQ(list->ItemIndex(), -1);
  list->Delete(list->IndexOf("KLM3"));  // its check goes with it
  EXPECT_EQ(Lines(), (std::vector<std::string>{"AFR0", "SAS4"}));
  EXPECT_FALSE(list->Checked(0));
  EXPECT_FALSE(list->Checked(1));
  ExpectMirrored();
  // Indices outside 0..Count-1, here 2 with two lines, and -1, throw ListIndexError.
  EXPECT_THROW(list->Item(2), ListIndexError);
  EXPECT_THROW(list->Delete(2), ListIndexError);
  EXPECT_THROW(list->SetChecked(-1, true), ListIndexError);
}

TEST_F(ListTest, SingleSelectionAndItemIndex) {
  for (const char* s : {"a", "b", "c"}) list->Add(s);
  EXPECT_EQ(list->ItemIndex(), -1);
  // Without multi-select, selecting one line deselects the other.
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  EXPECT_FALSE(list->Selected(0));
  EXPECT_EQ(list->ItemIndex(), 2);
  list->SetSelected(2, false);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetMultiSelect(true);
  list->SetSelected(0, true);
  list->SetSelected(1, true);
  EXPECT_EQ(list->ItemIndex(), 1);  // the last selected line
  ExpectMirrored();
}

// Only user actions raise events; setting checks or the index from code leaves log empty.
TEST_F(ListTest, CheckChangedByCodeFiresNothing) {
  list->Add("a");
  list->SetChecked(0, true);
  list->SetItemIndex(0);
  EXPECT_TRUE(log.empty());
}

TEST_F(ListTest, ClickEventsComeInTheComponentLibrarysOrder) {
  for (const char* s : {"a", "b", "c"}) list->Add(s);
  list->SetItemIndex(0);

  list->UserClickCheck(2);  // the button goes down before the selection moves
  // ItemIndex was still 0 at the press; click, check and release already see the new index 2.
  EXPECT_EQ(log, (std::vector<std::string>{"down:0", "click:2", "check", "up:2"}));
  EXPECT_TRUE(list->Checked(2));

  log.clear();
  list->UserClickLine(1);
  EXPECT_EQ(log, (std::vector<std::string>{"down:2", "click:1", "up:1"}));
  EXPECT_FALSE(list->Checked(1));

  log.clear();
  // A double-click is a full single click, then a second press that logs click and dbl before its
  // release.
  list->UserDoubleClickLine(0);
  EXPECT_EQ(log, (std::vector<std::string>{"down:1", "click:0", "up:0", "down:0", "click:0", "dbl",
                                           "up:0"}));

  log.clear();
  list->UserClickLine(2, mbRight);  // the right button selects its line, with no click
  EXPECT_EQ(log, (std::vector<std::string>{"downR:0", "upR:2"}));
  ExpectMirrored();
}

TEST_F(ListTest, RealClicksOnTheViewGiveTheSameEvents) {
  for (const char* s : {"a", "b", "c"}) list->Add(s);
  form->Show();
  GtkTreeView* view = GTK_TREE_VIEW(list->FocusWidget());
  // area returns the cell rectangle of a row and column in the view's bin-window coordinates, and
  // cell returns that rectangle's centre.
  auto area = [&](int row, int column) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle r;
    gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, column), &r);
    gtk_tree_path_free(path);
    return r;
  };
  auto cell = [&](int row, int column) {
    const GdkRectangle r = area(row, column);
    return std::pair<int, int>(r.x + r.width / 2, r.y + r.height / 2);
  };
  // The view lays its rows out from the main loop: wait until the last one has its place.
  ASSERT_TRUE(
      PumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(view)) && area(2, 1).y > 0; }));
  GdkWindow* bin = gtk_tree_view_get_bin_window(view);
  // Column 0 is the check box: a press and release at its centre in row 1 toggle the check,
  // starting with no line selected (-1).
  auto [cx, cy] = cell(1, 0);
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_PRESS, 1, cx, cy);
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_RELEASE, 1, cx, cy);
  EXPECT_EQ(log, (std::vector<std::string>{"down:-1", "click:1", "check", "up:1"}));
  EXPECT_TRUE(list->Checked(1));

  log.clear();
  // Column 1 holds the text: clicking it selects the line without changing its check.
  auto [tx, ty] = cell(2, 1);
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_PRESS, 1, tx, ty);
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_RELEASE, 1, tx, ty);
  // For a double-click GTK sends a second press followed by a 2BUTTON_PRESS; together they must
  // give one down, one click and one dbl.
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_PRESS, 1, tx, ty);
  SendButton(GTK_WIDGET(view), bin, GDK_2BUTTON_PRESS, 1, tx, ty);
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_RELEASE, 1, tx, ty);
  EXPECT_EQ(log, (std::vector<std::string>{"down:1", "click:2", "up:2", "down:2", "click:2", "dbl",
                                           "up:2"}));
  EXPECT_FALSE(list->Checked(2));
  ExpectMirrored();
}

TEST_F(ListTest, RightReleaseOpensThePopupMenu) {
  list->Add("a");
  TPopupMenu menu;
  TMenuItem repeat(&menu, "Repeat message");
  list->SetPopupMenu(&menu);
  form->Show();
  GtkTreeView* view = GTK_TREE_VIEW(list->FocusWidget());
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(view)); }));
  GdkWindow* bin = gtk_tree_view_get_bin_window(view);
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_PRESS, 3, 30, 5);
  // The menu opens on the release of button 3, not on the press.
  EXPECT_FALSE(gtk_widget_get_visible(menu.Widget()));
  SendButton(GTK_WIDGET(view), bin, GDK_BUTTON_RELEASE, 3, 30, 5);
  EXPECT_TRUE(gtk_widget_get_visible(menu.Widget()));
  // The press selected the line the menu then acts on.
  EXPECT_EQ(log, (std::vector<std::string>{"downR:-1", "upR:0"}));
  // The menu is closed and detached from the list before the local menu objects are destroyed at
  // the end of the test.
  gtk_menu_popdown(GTK_MENU(menu.Widget()));
  list->SetPopupMenu(nullptr);
}
