// Menu bar, pop-up menu and their items.
#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/gtkutil.h"

// Holds the "activate" handler that Make connects, with the TMenuItem as its data.
struct MenuSignals {
  static void Activate(GtkMenuItem*, gpointer data) {
    auto* self = static_cast<TMenuItem*>(data);
    // updating_ is set around the set_active calls here and in SetChecked, which can raise
    // "activate" again. Those re-entries return here, so Click runs once per choice.
    if (self->updating_) return;
    if (self->checkable_) {
      // GTK toggles a check item on its own; the tick shows Checked and nothing else.
      self->updating_ = true;
      // Puts the tick back to checked_, so only SetChecked changes what a check item shows.
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(self->widget_.get()), self->checked_);
      self->updating_ = false;
    }
    GuardedCall([self] { self->Click(); });
  }
};

// Position -1 appends the item at the end of the shell.
TMenuItem::TMenuItem(TMainMenu* menu, const std::string& caption) : caption_(caption) {
  Make(menu->Widget(), gtk_menu_item_new_with_label(ToUtf8(caption).c_str()), -1);
}

TMenuItem::TMenuItem(TPopupMenu* menu, const std::string& caption) : caption_(caption) {
  Make(menu->Widget(), gtk_menu_item_new_with_label(ToUtf8(caption).c_str()), -1);
}

// The parent's submenu is made with its first child, and later children reuse it.
TMenuItem::TMenuItem(TMenuItem* parent, const std::string& caption) : caption_(caption) {
  if (parent->submenu_ == nullptr) {
    parent->submenu_ = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(parent->widget_.get()), parent->submenu_);
  }
  Make(parent->submenu_, gtk_menu_item_new_with_label(ToUtf8(caption).c_str()), -1);
}

// shell_ is kept so that MakeCheckable can find the item again. enabled_ is applied here so that a
// replacing widget keeps the sensitivity set earlier.
void TMenuItem::Make(GtkWidget* shell, GtkWidget* item, int position) {
  shell_ = shell;
  widget_ = WidgetRef::RefSink(item);
  gtk_widget_set_sensitive(item, enabled_);
  gtk_menu_shell_insert(GTK_MENU_SHELL(shell), item, position);
  gtk_widget_show(item);
  g_signal_connect(item, "activate", G_CALLBACK(MenuSignals::Activate), this);
}

// Disconnecting by this stops a widget that the shell still holds from calling into a destroyed
// item.
TMenuItem::~TMenuItem() {
  if (widget_) g_signal_handlers_disconnect_by_data(widget_.get(), this);
}

// Swaps the plain item for a check item at the same index. For example, the third child has index
// 2, and the new item is inserted at 2. Items with a submenu stay plain.
void TMenuItem::MakeCheckable() {
  if (checkable_ || submenu_ != nullptr) return;
  UniqueList children(gtk_container_get_children(GTK_CONTAINER(shell_)));
  int position = g_list_index(children.get(), widget_.get());
  children.reset();
  // The old widget's handler goes before the widget is dropped.
  g_signal_handlers_disconnect_by_data(widget_.get(), this);
  widget_.reset();  // its place in the menu goes to the check item
  checkable_ = true;
  Make(shell_, gtk_check_menu_item_new_with_label(ToUtf8(caption_).c_str()), position);
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  // caption_ is kept so that a check item made later by MakeCheckable gets the current text.
  gtk_menu_item_set_label(GTK_MENU_ITEM(widget_.get()), ToUtf8(caption).c_str());
}

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  // SetChecked(false) on a plain item only stores the value; the item turns into a check item the
  // first time it is checked.
  if (checked) MakeCheckable();
  if (!checkable_) return;
  updating_ = true;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_.get()), checked);
  updating_ = false;
}

void TMenuItem::SetEnabled(bool enabled) {
  // Stored so that Make applies it to a replacing widget.
  enabled_ = enabled;
  gtk_widget_set_sensitive(widget_.get(), enabled);
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMainMenu::TMainMenu() : bar_(WidgetRef::RefSink(gtk_menu_bar_new())) {}

TMainMenu::~TMainMenu() = default;

TPopupMenu::TPopupMenu() : menu_(WidgetRef::RefSink(gtk_menu_new())) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup() {
  gtk_menu_popup(GTK_MENU(menu_.get()), nullptr, nullptr, nullptr, nullptr, 0,
                 gtk_get_current_event_time());
}
