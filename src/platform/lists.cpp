// The check-list box: a GtkTreeView with a toggle column over the lines kept in the object.
//
// Button presses on the view are handled here rather than by the view, so that
// the events come in the component library's order: the button goes down
// before the selection changes, a click on a line's box checks it and fires
// OnClickCheck, a double click is down, up, down, double click, up.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/gtkutil.h"
#include "rtl/errors.h"

namespace {

// Store columns in the order the constructor creates them: the box's state first, then the shown
// text.
enum { kColChecked, kColText };

// Only ASCII letters are folded; other bytes compare by value, and a prefix sorts first. E.g.
// "abc" against "ABD" gives -1, and "ab" against "AB" gives 0.
int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca -= 'a' - 'A';
    if (cb >= 'a' && cb <= 'z') cb -= 'a' - 'A';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The control's widget is the scrolled window, and its only child is the tree view put there by
// the constructor.
GtkTreeView* ViewOf(GtkWidget* scrolled) {
  return GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(scrolled)));
}

// The toggle column is inserted first, so it is column 0.
GtkTreeViewColumn* CheckColumn(GtkTreeView* view) { return gtk_tree_view_get_column(view, 0); }

UniqueTreePath LinePath(int index) {
  return UniqueTreePath(gtk_tree_path_new_from_indices(index, -1));
}

}  // namespace

struct ListSignals {
  static gboolean Press(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<TCheckListBox*>(data);
    GtkTreeView* view = GTK_TREE_VIEW(widget);
    // Presses on the view's other windows (e.g. its header) return FALSE and stay with GTK, as do
    // buttons the layer does not know.
    if (event->window != gtk_tree_view_get_bin_window(view)) return FALSE;
    TMouseButton button;
    if (!ButtonFromGdk(event->button, button)) return FALSE;
    int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
    TShiftState shift = ShiftFromGdk(event->state);
    // GDK sends press, press, double press. Only the double press is turned into OnDblClick here,
    // and returning TRUE keeps the view's own handling out.
    if (event->type == GDK_2BUTTON_PRESS) {
      if (button == mbLeft && self->OnDblClick) GuardedCall([self] { self->OnDblClick(self); });
      return TRUE;
    }
    // Other press types, such as a triple press, are swallowed.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    int index = -1;
    bool onCheck = false;
    GtkTreePath* path = nullptr;
    GtkTreeViewColumn* column = nullptr;
    if (gtk_tree_view_get_path_at_pos(view, x, y, &path, &column, nullptr, nullptr)) {
      UniqueTreePath owned(path);
      // The list has one level, so the first index is the line.
      index = gtk_tree_path_get_indices(path)[0];
      onCheck = column == CheckColumn(view);
    }
    // GDK's state holds the buttons that were down before this event, so the pressed button is
    // added here.
    shift |= button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
    GuardedCall([&] { self->Press(index, onCheck, button, shift, x, y, false); });
    return TRUE;
  }
  static gboolean Release(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<TCheckListBox*>(data);
    if (event->window != gtk_tree_view_get_bin_window(GTK_TREE_VIEW(widget))) return FALSE;
    TMouseButton button;
    if (!ButtonFromGdk(event->button, button)) return FALSE;
    int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
    TShiftState shift = ShiftFromGdk(event->state);
    // popup is true only for real events, so only a real right release opens the menu.
    GuardedCall([&] { self->Release(button, shift, x, y, true); });
    return TRUE;
  }
  // The keyboard moved the selection (or focusing the view selected its first line).
  static void SelectionChanged(GtkTreeSelection* selection, gpointer data) {
    auto* self = static_cast<TCheckListBox*>(data);
    // updating_ is set around the layer's own changes to the view's selection, so only changes
    // made by the user get past this point.
    if (self->updating_) return;
    GuardedCall([self, selection] {
      bool changed = false;
      // The view's selection is copied into the lines; OnClick fires only if at least one line
      // changed.
      for (int i = 0; i < self->Count(); ++i) {
        bool sel = gtk_tree_selection_path_is_selected(selection, LinePath(i).get());
        if (self->items_[static_cast<size_t>(i)].selected != sel) {
          self->items_[static_cast<size_t>(i)].selected = sel;
          changed = true;
        }
      }
      if (changed && self->OnClick) self->OnClick(self);
    });
  }
};

TCheckListBox::TCheckListBox(TWinControl* parent) : TControl(parent) {
  // Adopt takes over the store's first reference; the view holds its own reference to the model.
  store_ = ObjectRef<GtkListStore>::Adopt(gtk_list_store_new(2, G_TYPE_BOOLEAN, G_TYPE_STRING));
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store_.get()));
  GtkTreeView* tree = GTK_TREE_VIEW(view);
  gtk_tree_view_set_headers_visible(tree, FALSE);
  gtk_tree_view_set_enable_search(tree, FALSE);
  GtkCellRenderer* toggle = gtk_cell_renderer_toggle_new();
  // The toggle renderer has no "toggled" handler; boxes are flipped only in Press.
  gtk_tree_view_insert_column_with_attributes(tree, -1, "", toggle, "active", kColChecked, nullptr);
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  gtk_tree_view_insert_column_with_attributes(tree, -1, "", text, "text", kColText, nullptr);
  GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
  gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  gtk_widget_show(view);
  AttachWidget(scrolled);
  // The handlers go on the view itself, since the scrolled window around it is the control's
  // widget.
  Connect(view, "button-press-event", G_CALLBACK(ListSignals::Press));
  Connect(view, "button-release-event", G_CALLBACK(ListSignals::Release));
  Connect(selection, "changed", G_CALLBACK(ListSignals::SelectionChanged));
}

// Focus goes to the view inside, not to the scrolled window.
GtkWidget* TCheckListBox::FocusWidget() const { return gtk_bin_get_child(GTK_BIN(widget_.get())); }

void TCheckListBox::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw ListIndexError(index);
}

std::string TCheckListBox::Item(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

// In a sorted list, upper_bound puts the new line after any lines equal to it, so equal texts keep
// their order of adding. E.g. for "a", "B", "c", adding "b" gives index 2.
int TCheckListBox::Add(const std::string& text) {
  int index = Count();
  if (sorted_) {
    auto at = std::upper_bound(
        items_.begin(), items_.end(), text,
        [](const std::string& t, const Line& l) { return CompareNoCase(t, l.text) < 0; });
    index = static_cast<int>(at - items_.begin());
  }
  Insert(index, text);
  return index;
}

void TCheckListBox::Insert(int index, const std::string& text) {
  if (index < 0 || index > Count()) throw ListIndexError(index);
  Line line;
  line.text = text;
  items_.insert(items_.begin() + index, line);
  // Inserting a row can move the view's selection, so updating_ mutes SelectionChanged and
  // ShowSelection then restores the lines' selection.
  updating_ = true;
  GtkTreeIter iter;
  gtk_list_store_insert_with_values(store_.get(), &iter, index, kColChecked, FALSE, kColText,
                                    ToUtf8Line(text).c_str(), -1);
  updating_ = false;
  ShowSelection();
}

void TCheckListBox::Delete(int index) {
  CheckIndex(index);
  // The line and the store row at the same index are removed together, which keeps both lists the
  // same length.
  items_.erase(items_.begin() + index);
  updating_ = true;
  GtkTreeIter iter;
  if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_.get()), &iter, nullptr, index)) {
    gtk_list_store_remove(store_.get(), &iter);
  }
  updating_ = false;
  ShowSelection();
}

void TCheckListBox::Clear() {
  items_.clear();
  updating_ = true;
  gtk_list_store_clear(store_.get());
  updating_ = false;
}

int TCheckListBox::IndexOf(const std::string& text) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& t = items_[static_cast<size_t>(i)].text;
    // A sorted list matches without regard to case, the same way it orders its lines; an unsorted
    // list matches exactly.
    if (sorted_ ? CompareNoCase(t, text) == 0 : t == text) return i;
  }
  return -1;
}

void TCheckListBox::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  sorted_ = sorted;
  // Turning sorting off keeps the present order. Turning it on sorts stably, so equal lines keep
  // their order, and then refills the view.
  if (sorted) {
    std::stable_sort(items_.begin(), items_.end(), [](const Line& a, const Line& b) {
      return CompareNoCase(a.text, b.text) < 0;
    });
    Rebuild();
  }
}

void TCheckListBox::Rebuild() {
  updating_ = true;
  GtkListStore* store = store_.get();
  // Clearing the store drops the view's selection, which is why ShowSelection runs after the rows
  // are refilled with their texts and boxes.
  gtk_list_store_clear(store);
  for (size_t i = 0; i < items_.size(); ++i) {
    GtkTreeIter iter;
    gtk_list_store_insert_with_values(store, &iter, static_cast<gint>(i), kColChecked,
                                      items_[i].checked ? TRUE : FALSE, kColText,
                                      ToUtf8Line(items_[i].text).c_str(), -1);
  }
  updating_ = false;
  ShowSelection();
}

// The view's selection made to match the lines'.
void TCheckListBox::ShowSelection() {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(ViewOf(widget_.get()));
  // The select and unselect calls below would otherwise come back through SelectionChanged.
  updating_ = true;
  for (int i = 0; i < Count(); ++i) {
    UniqueTreePath path = LinePath(i);
    bool want = items_[static_cast<size_t>(i)].selected;
    if (want != static_cast<bool>(gtk_tree_selection_path_is_selected(selection, path.get()))) {
      if (want) {
        gtk_tree_selection_select_path(selection, path.get());
      } else {
        gtk_tree_selection_unselect_path(selection, path.get());
      }
    }
  }
  updating_ = false;
}

bool TCheckListBox::Checked(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].checked;
}

// Only the box changes: OnClickCheck is not fired here, only by a press on the box.
void TCheckListBox::SetChecked(int index, bool checked) {
  CheckIndex(index);
  items_[static_cast<size_t>(index)].checked = checked;
  GtkTreeIter iter;
  if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_.get()), &iter, nullptr, index)) {
    gtk_list_store_set(store_.get(), &iter, kColChecked, checked ? TRUE : FALSE, -1);
  }
}

bool TCheckListBox::Selected(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].selected;
}

void TCheckListBox::SetSelected(int index, bool selected) {
  CheckIndex(index);
  // In single selection, selecting a line clears all the others first; deselecting touches that
  // line alone.
  if (selected && !multiSelect_) {
    for (Line& l : items_) l.selected = false;
  }
  items_[static_cast<size_t>(index)].selected = selected;
  ShowSelection();
}

// The last selected line is returned (the highest index), or -1 when none is selected.
int TCheckListBox::ItemIndex() const {
  for (int i = Count() - 1; i >= 0; --i) {
    if (items_[static_cast<size_t>(i)].selected) return i;
  }
  return -1;
}

void TCheckListBox::SetItemIndex(int index) {
  // -1 clears the selection, and any other index out of range throws.
  if (index != -1) CheckIndex(index);
  for (Line& l : items_) l.selected = false;
  if (index >= 0) items_[static_cast<size_t>(index)].selected = true;
  ShowSelection();
}

void TCheckListBox::SetMultiSelect(bool multi) {
  multiSelect_ = multi;
  // On leaving multi-select only the line ItemIndex gives stays selected, set before the view's
  // mode changes.
  if (!multi) {
    int keep = ItemIndex();
    for (Line& l : items_) l.selected = false;
    if (keep >= 0) items_[static_cast<size_t>(keep)].selected = true;
  }
  updating_ = true;
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(ViewOf(widget_.get())),
                              multi ? GTK_SELECTION_MULTIPLE : GTK_SELECTION_SINGLE);
  updating_ = false;
  ShowSelection();
}

void TCheckListBox::Press(int index, bool onCheck, TMouseButton button, TShiftState shift, int x,
                          int y, bool doubleClick) {
  // OnMouseDown fires before the focus and the selection change, as the component library orders
  // them.
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  // Focusing the view makes GTK select a line of its own choosing; the lines' selection stands.
  updating_ = true;
  gtk_widget_grab_focus(FocusWidget());
  updating_ = false;
  ShowSelection();
  // A middle press, or one marked as a double click, changes only the focus.
  if (doubleClick || button == mbMiddle) return;
  if (index < 0 || index >= Count()) return;  // below the last line, or a handler removed it
  if (button == mbRight) {
    // As GTK's own view does: the right button selects the line it goes down on (keeping a
    // selection that already holds it), so that what the release offers acts on that line.
    if (!items_[static_cast<size_t>(index)].selected) {
      for (Line& l : items_) l.selected = false;
      items_[static_cast<size_t>(index)].selected = true;
      ShowSelection();
    }
    return;
  }
  // With Ctrl in multi-select the press toggles just this line; any other left press selects this
  // line alone.
  if (multiSelect_ && (shift & ssCtrl)) {
    items_[static_cast<size_t>(index)].selected = !items_[static_cast<size_t>(index)].selected;
  } else {
    for (Line& l : items_) l.selected = false;
    items_[static_cast<size_t>(index)].selected = true;
  }
  ShowSelection();
  // OnClick fires on every left press on a line, even when the selection stays the same.
  if (OnClick) OnClick(this);
  // The index is checked again because OnClick may have deleted lines.
  if (onCheck && index < Count()) {
    SetChecked(index, !items_[static_cast<size_t>(index)].checked);
    if (OnClickCheck) OnClickCheck(this);
  }
}

void TCheckListBox::Release(TMouseButton button, TShiftState shift, int x, int y, bool popup) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  // The context menu comes with the release of the right button.
  if (popup && button == mbRight && popupMenu_ != nullptr) popupMenu_->Popup();
}

void TCheckListBox::LinePoint(int index, bool onCheck, int& x, int& y) const {
  GtkTreeView* view = ViewOf(widget_.get());
  // These are fallbacks for a view that is not realized or an index out of range; e.g. index 2
  // gives y = 2 * 18 + 9 = 45.
  x = onCheck ? 8 : 40;
  y = index * 18 + 9;
  if (!gtk_widget_get_realized(GTK_WIDGET(view)) || index < 0 || index >= Count()) return;
  GdkRectangle area;
  gtk_tree_view_get_cell_area(view, LinePath(index).get(),
                              gtk_tree_view_get_column(view, onCheck ? 0 : 1), &area);
  // The point is the centre of the cell, in the view's bin window coordinates as the cell area
  // gives them.
  x = area.x + area.width / 2;
  y = area.y + area.height / 2;
}

void TCheckListBox::UserClickCheck(int index) {
  int x, y;
  LinePoint(index, true, x, y);
  // A click made in code passes popup false to Release, so it never opens the context menu.
  Press(index, true, mbLeft, ssLeft, x, y, false);
  Release(mbLeft, ssLeft, x, y, false);
}

void TCheckListBox::UserClickLine(int index, TMouseButton button) {
  int x, y;
  LinePoint(index, false, x, y);
  TShiftState flag = button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
  Press(index, false, button, flag, x, y, false);
  Release(button, flag, x, y, false);
}

void TCheckListBox::UserDoubleClickLine(int index) {
  int x, y;
  LinePoint(index, false, x, y);
  // The order follows GTK: the second press arrives as an ordinary press before the double-click
  // event, so it selects again and fires OnClick too.
  Press(index, false, mbLeft, ssLeft, x, y, false);
  Release(mbLeft, ssLeft, x, y, false);
  Press(index, false, mbLeft, ssLeft, x, y, false);
  if (OnDblClick) OnDblClick(this);
  Release(mbLeft, ssLeft, x, y, false);
}

void TCheckListBox::ApplyFont() {
  GtkWidget* view = FocusWidget();
  // Font and text colour are set on the view, where the rows are drawn, not on the scrolled
  // window.
  gtk_widget_modify_font(view, NewFontDescription(font_).get());
  GdkColor c = ToGdkColor(font_.Color);
  gtk_widget_modify_text(view, GTK_STATE_NORMAL, &c);
}
