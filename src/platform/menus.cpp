// Menu bar, pop-up menu and their items.
#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/gtkutil.h"

struct MenuSignals {
  static void Activate(GtkMenuItem*, gpointer data) {
    auto* self = static_cast<TMenuItem*>(data);
    if (self->updating_) return;
    if (self->checkable_) {
      // GTK toggles a check item on its own; the tick shows Checked and nothing else.
      self->updating_ = true;
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(self->widget_), self->checked_);
      self->updating_ = false;
    }
    GuardedCall([self] { self->Click(); });
  }
};

TMenuItem::TMenuItem(TMainMenu* menu, const std::string& caption) : caption_(caption) {
  widget_ = gtk_menu_item_new_with_label(ToUtf8(caption).c_str());
  Make(menu->Widget());
}

TMenuItem::TMenuItem(TPopupMenu* menu, const std::string& caption) : caption_(caption) {
  widget_ = gtk_menu_item_new_with_label(ToUtf8(caption).c_str());
  Make(menu->Widget());
}

TMenuItem::TMenuItem(TMenuItem* parent, const std::string& caption) : caption_(caption) {
  if (parent->submenu_ == nullptr) {
    parent->submenu_ = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(parent->widget_), parent->submenu_);
  }
  widget_ = gtk_menu_item_new_with_label(ToUtf8(caption).c_str());
  Make(parent->submenu_);
}

void TMenuItem::Make(GtkWidget* shell) {
  shell_ = shell;
  g_object_ref_sink(widget_);
  gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget_);
  gtk_widget_show(widget_);
  g_signal_connect(widget_, "activate", G_CALLBACK(MenuSignals::Activate), this);
}

TMenuItem::~TMenuItem() {
  if (widget_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
}

void TMenuItem::MakeCheckable() {
  if (checkable_ || submenu_ != nullptr) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell_));
  int position = g_list_index(children, widget_);
  g_list_free(children);
  GtkWidget* item = gtk_check_menu_item_new_with_label(ToUtf8(caption_).c_str());
  g_object_ref_sink(item);
  gtk_widget_set_sensitive(item, enabled_);
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
  widget_ = item;
  checkable_ = true;
  gtk_menu_shell_insert(GTK_MENU_SHELL(shell_), item, position);
  gtk_widget_show(item);
  g_signal_connect(item, "activate", G_CALLBACK(MenuSignals::Activate), this);
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_menu_item_set_label(GTK_MENU_ITEM(widget_), ToUtf8(caption).c_str());
}

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  if (checked) MakeCheckable();
  if (!checkable_) return;
  updating_ = true;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_), checked);
  updating_ = false;
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  gtk_widget_set_sensitive(widget_, enabled);
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMainMenu::TMainMenu() : bar_(gtk_menu_bar_new()) { g_object_ref_sink(bar_); }

TMainMenu::~TMainMenu() {
  gtk_widget_destroy(bar_);
  g_object_unref(bar_);
}

TPopupMenu::TPopupMenu() : menu_(gtk_menu_new()) { g_object_ref_sink(menu_); }

TPopupMenu::~TPopupMenu() {
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
}

void TPopupMenu::Popup() {
  gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, nullptr, nullptr, 0,
                 gtk_get_current_event_time());
}
