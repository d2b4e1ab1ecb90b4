// Forms: top-level windows with a menu bar above a client area of fixed positions.
#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/gtkutil.h"

// GTK signal handlers for a form; each casts its user data back to the TForm it was connected for.
struct FormSignals {
  static gboolean Delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<TForm*>(data);
    GuardedCall([self] { self->Close(); });
    return TRUE;  // the form hides itself or ends the program; GTK destroys nothing
  }
  static gboolean Key(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<TForm*>(data);
    Word key = KeyCodeFromGdk(event->keyval, event->hardware_keycode);
    // A key with no mapping returns FALSE, so GTK handles it as usual.
    if (key == 0) return FALSE;
    TShiftState shift = ShiftFromGdk(event->state);
    bool consumed = false;
    // One handler serves both press and release; the event type picks the dispatcher.
    bool down = event->type == GDK_KEY_PRESS;
    GuardedCall([&] {
      consumed = down ? self->DispatchKeyDown(key, shift) : self->DispatchKeyUp(key, shift);
    });
    return consumed;  // a consumed key never reaches the focused control
  }
  static gboolean FocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
    auto* self = static_cast<TForm*>(data);
    GuardedCall([self] { self->Activated(); });
    return FALSE;
  }
  static gboolean FocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
    // Only clears the flag and raises no event, so the next focus-in or Show runs Activated again.
    static_cast<TForm*>(data)->active_ = false;
    return FALSE;
  }
  static gboolean ActivateLater(gpointer data) {
    auto* self = static_cast<TForm*>(data);
    // The source ends by returning FALSE, so its stored id is dropped first; this lets
    // ActivateSoon schedule a new one.
    self->activateSource_.Release();
    if (self->visible_) GuardedCall([self] { self->Activated(); });
    return FALSE;
  }
  // A dialog frame offers moving and the close box only.
  static void Realized(GtkWidget* widget, gpointer data) {
    auto* self = static_cast<TForm*>(data);
    // Runs at realize because the GdkWindow exists only from then on; other border styles keep the
    // window manager's defaults.
    if (self->borderStyle_ != bsDialog) return;
    GdkWindow* window = gtk_widget_get_window(widget);
    gdk_window_set_decorations(window,
                               static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE));
    gdk_window_set_functions(window, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  }
};

// Builds the toplevel window holding a vertical box, with the fixed-position client container
// packed at its end; SetMenu later puts the menu bar at the box's start. The form starts hidden
// until Show.
TForm::TForm() : TWinControl(nullptr) {
  visible_ = false;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  widget_ = WidgetRef::RefSink(window);
  BindControl(window, this);
  vbox_ = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), vbox_);
  container_ = gtk_fixed_new();
  // A 1×1 request lets the window shrink below its children's size; ApplyWindowSize raises it for
  // dialogs.
  gtk_widget_set_size_request(container_, 1, 1);
  // Expand and fill give the container all the room below the menu.
  gtk_box_pack_end(GTK_BOX(vbox_), container_, TRUE, TRUE, 0);
  gtk_widget_show(container_);
  gtk_widget_show(vbox_);
  Connect(window, "delete-event", G_CALLBACK(FormSignals::Delete));
  Connect(window, "key-press-event", G_CALLBACK(FormSignals::Key));
  Connect(window, "key-release-event", G_CALLBACK(FormSignals::Key));
  Connect(window, "focus-in-event", G_CALLBACK(FormSignals::FocusIn));
  Connect(window, "focus-out-event", G_CALLBACK(FormSignals::FocusOut));
  Connect(window, "realize", G_CALLBACK(FormSignals::Realized));
  Connect(container_, "size-allocate", G_CALLBACK(LayoutSignals::Allocated));
}

TForm::~TForm() {
  // A pending idle activation would otherwise call ActivateLater on a destroyed form.
  activateSource_.Remove();
  for (TForm*& f : Application.forms_) {
    // The slot is nulled, not erased, and Activated skips null entries.
    if (f == this) f = nullptr;
  }
  if (Application.mainForm_ == this) Application.mainForm_ = nullptr;
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_window_set_title(GTK_WINDOW(widget_.get()), ToUtf8(caption).c_str());
}

void TForm::SetClientSize(int width, int height) {
  width_ = width;
  height_ = height;
  ClientResized(width, height);
  ApplyWindowSize();
}

void TForm::ApplyBounds() {
  gtk_window_move(GTK_WINDOW(widget_.get()), left_, top_);
  placed_ = true;
  // The size is applied only once both dimensions are positive.
  if (width_ > 0 && height_ > 0) {
    ClientResized(width_, height_);
    ApplyWindowSize();
  }
}

void TForm::ApplyWindowSize() {
  // Until sized_ is set, size changes are only stored.
  if (!sized_) return;
  GtkWindow* window = GTK_WINDOW(widget_.get());
  // A dialog gets a fixed size: the container requests exactly the client size and resizing is
  // off.
  if (borderStyle_ == bsDialog) {
    gtk_window_set_resizable(window, FALSE);
    gtk_widget_set_size_request(container_, clientWidth_, clientHeight_);
    return;
  }
  gtk_window_set_resizable(window, TRUE);
  // A resizable window takes the client size plus the menu's height; e.g. client 400×300 with a
  // menu requesting 25 gives a 400×325 window.
  gtk_widget_set_size_request(container_, 1, 1);
  int menuHeight = 0;
  if (menu_ != nullptr) {
    GtkRequisition r;
    gtk_widget_size_request(menu_->Widget(), &r);
    menuHeight = r.height;
  }
  // The default size counts at first map and resize for a window already shown, so both are set.
  gtk_window_set_default_size(window, clientWidth_, clientHeight_ + menuHeight);
  gtk_window_resize(window, clientWidth_, clientHeight_ + menuHeight);
}

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  GtkWindow* window = GTK_WINDOW(widget_.get());
  if (style == bsDialog) {
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_skip_taskbar_hint(window, FALSE);
  } else {
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_NORMAL);
    gtk_window_set_resizable(window, TRUE);
  }
  ApplyWindowSize();
}

void TForm::SetMenu(TMainMenu* menu) {
  // The old menu is removed only while it is still a child of this form's box.
  if (menu_ != nullptr && menu_->Widget() != nullptr &&
      gtk_widget_get_parent(menu_->Widget()) == vbox_) {
    gtk_container_remove(GTK_CONTAINER(vbox_), menu_->Widget());
  }
  menu_ = menu;
  if (menu != nullptr) {
    gtk_box_pack_start(GTK_BOX(vbox_), menu->Widget(), FALSE, FALSE, 0);
    // Reordering to position 0 keeps the menu above the client container.
    gtk_box_reorder_child(GTK_BOX(vbox_), menu->Widget(), 0);
    gtk_widget_show(menu->Widget());
  }
  ApplyWindowSize();
}

void TForm::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

void TForm::Show() {
  bool wasVisible = visible_;
  visible_ = true;
  // OnShow fires only on the change from hidden to visible; showing again only re-presents the
  // window.
  if (!wasVisible && OnShow) GuardedCall([this] { OnShow(this); });
  gtk_window_present(GTK_WINDOW(widget_.get()));
  // Showing a form makes it the active one; GTK's focus-in may come later, or
  // not at all without a window manager.
  ActivateSoon();
}

void TForm::ActivateSoon() {
  // At most one idle activation is pending, and none is scheduled for a form already active.
  if (!active_ && !activateSource_)
    activateSource_ = SourceId(g_idle_add(FormSignals::ActivateLater, this));
}

void TForm::Hide() {
  visible_ = false;
  active_ = false;
  activateSource_.Remove();
  gtk_widget_hide(widget_.get());
}

void TForm::Activated() {
  // Both focus-in and the idle callback can arrive, so this guard makes OnActivate run once per
  // activation.
  if (active_ || !visible_) return;
  for (TForm* f : Application.forms_) {
    // Only one form is active at a time; the others lose the flag without an event.
    if (f != nullptr && f != this) f->active_ = false;
  }
  active_ = true;
  if (OnActivate) OnActivate(this);
}

bool TForm::Active() const { return active_; }

void TForm::Close() {
  if (modal_) {
    // The modal loop runs OnClose once it sees the result.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  // caNone from OnClose vetoes the close.
  if (CloseAction() == caNone) return;
  // Closing the main form ends the application rather than hiding it.
  if (this == Application.MainForm()) {
    Application.Terminate();
    return;
  }
  Hide();
}

TCloseAction TForm::CloseAction() {
  TCloseAction action = caHide;
  if (!OnClose) return action;
  bool finished = false;
  GuardedCall([&] {
    OnClose(this, action);
    finished = true;
  });
  // When OnClose does not run to its end inside GuardedCall, the default caHide applies.
  return finished ? action : caHide;
}

void TForm::SetModalResult(int result) { modalResult_ = result; }

int TForm::ShowModal() {
  // A form already running modally is not entered again.
  if (modal_) return mrCancel;  // already open
  modalResult_ = mrNone;
  GtkWindow* window = GTK_WINDOW(widget_.get());
  TForm* main = Application.MainForm();
  if (main != nullptr && main != this) {
    gtk_window_set_transient_for(window, GTK_WINDOW(main->widget_.get()));
    // The modal form is centred over the main form only when no bounds have placed it.
    if (!placed_) gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
  }
  Application.RunModal(ModalRequest{ModalRequest::Form, this, "", caption_}, widget_.get());
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  return modalResult_;
}

TControl* TForm::FocusedControl() const {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget_.get()));
  if (focus == nullptr) return nullptr;
  TControl* c = ControlOfWidget(focus);
  // Focus on the window itself maps to the form, which is not reported as a control.
  return c == this ? nullptr : c;
}

void TForm::SetActiveControl(TControl* control) {
  if (control == nullptr) {
    gtk_window_set_focus(GTK_WINDOW(widget_.get()), nullptr);
  } else {
    gtk_widget_grab_focus(control->FocusWidget());
  }
}

bool TForm::DispatchKeyDown(Word key, TShiftState shift) {
  TControl* focused = FocusedControl();
  // The form's handler runs first when key preview is on or nothing has focus; setting key to 0
  // consumes it.
  if ((keyPreview_ || focused == nullptr) && OnKeyDown) {
    OnKeyDown(this, key, shift);
    if (key == 0) return true;
  }
  // Of the focused controls, only a TEdit has its OnKeyDown called here.
  if (auto* edit = dynamic_cast<TEdit*>(focused); edit != nullptr && edit->OnKeyDown) {
    edit->OnKeyDown(edit, key, shift);
    if (key == 0) return true;
  }
  return false;
}

bool TForm::DispatchKeyUp(Word key, TShiftState shift) {
  TControl* focused = FocusedControl();
  // On release only the form's own handler is consulted.
  if ((keyPreview_ || focused == nullptr) && OnKeyUp) {
    OnKeyUp(this, key, shift);
    if (key == 0) return true;
  }
  return false;
}
