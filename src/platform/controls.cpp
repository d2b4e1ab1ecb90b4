// Controls of the component layer: state in the object, mirrored to the GTK widget.
#include "platform/controls.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

#include "platform/application.h"
#include "platform/gtkutil.h"
#include "rtl/errors.h"

// ---- TControl ----

TControl::TControl(TWinControl* parent) : parent_(parent) {}

// Before anything else, the control leaves its parent's child list, so later layout and
// focus-chain passes never reach it. Then every handler recorded by Connect is disconnected, so no
// signal arrives with this object as its data, and only then is the widget reference dropped.
TControl::~TControl() {
  if (parent_ != nullptr) parent_->RemoveChild(this);
  DisconnectAll();
  widget_.reset();
}

// Takes a reference to the new widget and binds it to the control, then applies the stored font.
// Only then does it join the parent, whose AddChild puts the widget at the left_ and top_ set so
// far. It is shown only when visible_ is set, so a control hidden before it had a widget stays
// hidden.
void TControl::AttachWidget(GtkWidget* widget) {
  widget_ = WidgetRef::RefSink(widget);
  BindControl(widget, this);
  ApplyFont();
  if (parent_ != nullptr) parent_->AddChild(this);
  if (visible_) gtk_widget_show(widget_.get());
}

// Each connection passes this control as its data. Its object and id are recorded so that
// DisconnectAll can undo exactly these connections; after picks the after-default handler slot.
void TControl::Connect(void* instance, const char* signal, void (*handler)(), bool after) {
  unsigned long id = after ? g_signal_connect_after(instance, signal, G_CALLBACK(handler), this)
                           : g_signal_connect(instance, signal, G_CALLBACK(handler), this);
  connections_.push_back({G_OBJECT(instance), id});
}

// A handler that is no longer connected is skipped, not disconnected a second time; the list is
// emptied either way.
void TControl::DisconnectAll() {
  for (const auto& c : connections_) {
    if (g_signal_handler_is_connected(c.first, c.second))
      g_signal_handler_disconnect(c.first, c.second);
  }
  connections_.clear();
}

// The given bounds are applied and the gaps to the parent's right and bottom edges measured from
// them. An alClient control is then laid over the parent's whole client area, overriding the given
// bounds, but only once the parent knows its size.
void TControl::SetBounds(int left, int top, int width, int height) {
  Place(left, top, width, height);
  RecordGaps();
  if (align_ == alClient && parent_ != nullptr && parent_->sized_) {
    Place(0, 0, parent_->clientWidth_, parent_->clientHeight_);
  }
}

// Moves and sizes without remeasuring the anchor gaps, so layout passes keep the distances the
// anchors hold. Resized runs only when the width or height changed, not on a pure move.
void TControl::Place(int left, int top, int width, int height) {
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyBounds();
  if (resized) Resized();
}

// Example: parent client width 400, control left 10 and width 100, so rightGap_ is 400 - 110 =
// 290. Before the parent's first size nothing is measured; ClientResized measures the gaps then.
void TControl::RecordGaps() {
  if (parent_ == nullptr || !parent_->sized_) return;
  rightGap_ = parent_->clientWidth_ - (left_ + width_);
  bottomGap_ = parent_->clientHeight_ - (top_ + height_);
}

// Only a GtkFixed parent is positioned here; a paned parent places its panes itself. The widget is
// moved only when it already sits in that container, which AddChild arranges.
void TControl::ApplyBounds() {
  if (!widget_ || parent_ == nullptr || parent_->container_ == nullptr) return;
  if (!GTK_IS_FIXED(parent_->container_)) return;
  if (gtk_widget_get_parent(widget_.get()) == parent_->container_) {
    gtk_fixed_move(GTK_FIXED(parent_->container_), widget_.get(), left_, top_);
  }
  // A size never given is the widget's own (a label fits its text).
  gtk_widget_set_size_request(widget_.get(), width_ > 0 ? width_ : -1, height_ > 0 ? height_ : -1);
}

// The current distances become the ones the new anchors keep from now on.
void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  RecordGaps();
}

// Switching to alClient fills the parent at once when its size is known; switching away leaves the
// current bounds as they are.
void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (align_ == alClient && parent_ != nullptr && parent_->sized_) {
    Place(0, 0, parent_->clientWidth_, parent_->clientHeight_);
  }
}

// The flag is stored even without a widget; TEdit::SetText reads it to choose between an immediate
// and a deferred screen update.
void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (widget_) gtk_widget_set_sensitive(widget_.get(), enabled);
}

// The flag is stored even before a widget exists; AttachWidget reads it when the widget arrives.
void TControl::SetVisible(bool visible) {
  visible_ = visible;
  if (!widget_) return;
  if (visible) {
    gtk_widget_show(widget_.get());
  } else {
    gtk_widget_hide(widget_.get());
  }
}

// The parent rebuilds its whole focus chain from every child's order on each change.
void TControl::SetTabOrder(int order) {
  tabOrder_ = order;
  if (parent_ != nullptr) parent_->UpdateFocusChain();
}

// Without a widget the font is only stored; AttachWidget applies it later.
void TControl::SetFont(const TFont& font) {
  font_ = font;
  ApplyFont();
}

// The font and colour go to the widget itself and, for a single-child widget, to that child too,
// so a button's caption label matches.
void TControl::ApplyFont() {
  if (!widget_) return;
  UniqueFontDescription desc = NewFontDescription(font_);
  GdkColor c = ToGdkColor(font_.Color);
  // A button's or check box's caption is a label inside it: the font goes there too.
  GtkWidget* caption =
      GTK_IS_BIN(widget_.get()) ? gtk_bin_get_child(GTK_BIN(widget_.get())) : nullptr;
  for (GtkWidget* w : {widget_.get(), caption}) {
    if (w == nullptr) continue;
    gtk_widget_modify_font(w, desc.get());
    gtk_widget_modify_fg(w, GTK_STATE_NORMAL, &c);
  }
}

// ---- TWinControl ----

void LayoutSignals::Allocated(GtkWidget*, GtkAllocation* a, gpointer data) {
  // The allocated size is copied out before the guarded call. ClientResized ignores an allocation
  // whose size has not changed.
  auto* self = static_cast<TWinControl*>(data);
  int w = a->width, h = a->height;
  GuardedCall([&] { self->ClientResized(w, h); });
}

// Children that outlive this control lose their parent pointer, so their destructors do not call
// RemoveChild on a freed parent.
TWinControl::~TWinControl() {
  for (TControl* child : children_) child->parent_ = nullptr;
  children_.clear();
}

// The child is listed even when there is no container yet, but its widget is placed only when one
// exists. In a GtkFixed it is put at its position, and ApplyBounds then gives it its size.
void TWinControl::AddChild(TControl* child) {
  children_.push_back(child);
  if (container_ == nullptr) return;
  if (GTK_IS_PANED(container_)) {
    // The upper pane takes the room the splitter gains and the lower keeps its height, but
    // TPairSplitter::Resized places the divider itself: packed this way GTK leaves the
    // divider where it was put instead of moving it by the size change a second time.
    if (gtk_paned_get_child1(GTK_PANED(container_)) == nullptr) {
      // The first child becomes the upper pane and every later child goes to the lower pane;
      // TPairSplitter's constructor creates top_ before bottom_ for this reason.
      gtk_paned_pack1(GTK_PANED(container_), child->widget_.get(), FALSE, TRUE);
    } else {
      gtk_paned_pack2(GTK_PANED(container_), child->widget_.get(), TRUE, TRUE);
    }
    return;
  }
  gtk_fixed_put(GTK_FIXED(container_), child->widget_.get(), child->left_, child->top_);
  child->ApplyBounds();
}

// Erases every entry of the child; a control that is not listed changes nothing.
void TWinControl::RemoveChild(TControl* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Same-size repeats return early once a size is known. Example: the width goes from 400 to 500 for
// a child with left 10, width 100 and rightGap_ 290. Anchored left and right, it stretches to w =
// 500 - 10 - 290 = 200. Anchored right only, it moves to l = 500 - 100 - 290 = 110. Stretched
// sizes are clamped at 0; moved positions are not.
void TWinControl::ClientResized(int width, int height) {
  if (sized_ && width == clientWidth_ && height == clientHeight_) return;
  bool first = !sized_;
  clientWidth_ = width;
  clientHeight_ = height;
  sized_ = true;
  std::vector<TControl*> children = children_;  // a handler may add or remove controls
  for (TControl* c : children) {
    if (c->align_ == alClient) {
      c->Place(0, 0, width, height);
      continue;
    }
    // On the first size there is no old size to follow, so positions stay as given and only the
    // gaps are measured.
    if (first) {
      c->RecordGaps();
      continue;
    }
    int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
    if (c->anchors_ & akRight) {
      if (c->anchors_ & akLeft) {
        w = std::max(0, width - l - c->rightGap_);
      } else {
        l = width - w - c->rightGap_;
      }
    }
    if (c->anchors_ & akBottom) {
      if (c->anchors_ & akTop) {
        h = std::max(0, height - t - c->bottomGap_);
      } else {
        t = height - h - c->bottomGap_;
      }
    }
    // Place leaves the gaps alone, so each later resize measures from the same gaps.
    c->Place(l, t, w, h);
  }
}

// Tab orders are sorted as unsigned values with a negative order mapped to the largest, so
// unordered controls come last. stable_sort keeps creation order among equal keys. Example: orders
// 2, -1, 0 give the chain 0, 2, -1. Paned containers are left alone.
void TWinControl::UpdateFocusChain() {
  if (container_ == nullptr || !GTK_IS_CONTAINER(container_) || GTK_IS_PANED(container_)) return;
  std::vector<TControl*> order = children_;
  std::stable_sort(order.begin(), order.end(), [](const TControl* a, const TControl* b) {
    unsigned ka = a->tabOrder_ < 0 ? ~0u : static_cast<unsigned>(a->tabOrder_);
    unsigned kb = b->tabOrder_ < 0 ? ~0u : static_cast<unsigned>(b->tabOrder_);
    return ka < kb;
  });
  GList* chain = nullptr;
  for (TControl* c : order) chain = g_list_append(chain, c->widget_.get());
  UniqueList owned(chain);
  gtk_container_set_focus_chain(GTK_CONTAINER(container_), owned.get());
}

// ---- TLabel ----

TLabel::TLabel(TWinControl* parent) : TControl(parent) {
  GtkWidget* label = gtk_label_new("");
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.0f);
  // The text sits at the top-left of the label's box.
  AttachWidget(label);
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  // caption_ keeps the original bytes; only the widget gets the UTF-8 form.
  gtk_label_set_text(GTK_LABEL(widget_.get()), ToUtf8(caption).c_str());
}

void TLabel::ApplyFont() { TControl::ApplyFont(); }

// ---- TBevel ----

TBevel::TBevel(TWinControl* parent) : TControl(parent) { AttachWidget(gtk_hseparator_new()); }

// ---- TEdit ----

struct EditSignals {
  // The timeout ends itself by returning G_SOURCE_REMOVE. Its id is released first so that
  // SyncWidget's Remove does not act on this source.
  static gboolean SyncLater(gpointer data) {
    auto* self = static_cast<TEdit*>(data);
    self->syncSource_.Release();
    self->SyncWidget();
    return G_SOURCE_REMOVE;
  }
  // Changes made by SyncWidget are ignored through updating_, so only the user's edits reach
  // TextFromWidget and OnChange.
  static void Changed(GtkEditable*, gpointer data) {
    auto* self = static_cast<TEdit*>(data);
    if (self->updating_) return;
    GuardedCall([self] { self->TextFromWidget(); });
  }
  // Typed letters of an upper-case edit go in as capitals.
  static void InsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                         gpointer data) {
    // Example: typing "ab" inserts "AB" instead. This handler is blocked around its own insert, so
    // that insert is not converted again, and the original insert is stopped. Text already in
    // capitals goes through unchanged.
    auto* self = static_cast<TEdit*>(data);
    if (self->charCase_ != ecUppercase || self->updating_) return;
    GuardedCall([&] {
      std::string typed(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
      UniqueText upper(g_utf8_strup(typed.c_str(), static_cast<gssize>(typed.size())));
      if (typed != upper.get()) {
        g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(InsertText), data);
        gtk_editable_insert_text(editable, upper.get(), -1, position);
        g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(InsertText), data);
        g_signal_stop_emission_by_name(editable, "insert-text");
      }
    });
  }
  // Only the left button raises OnClick. Returning FALSE lets GTK handle the release as usual.
  static gboolean ButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<TEdit*>(data);
    if (event->button == 1 && self->OnClick) GuardedCall([self] { self->OnClick(self); });
    return FALSE;
  }
};

TEdit::TEdit(TWinControl* parent) : TControl(parent) {
  GtkWidget* entry = gtk_entry_new();
  AttachWidget(entry);
  Connect(entry, "changed", G_CALLBACK(EditSignals::Changed));
  Connect(entry, "insert-text", G_CALLBACK(EditSignals::InsertText));
  Connect(entry, "button-release-event", G_CALLBACK(EditSignals::ButtonRelease));
}

// A negative length becomes 0, which GTK takes as no limit.
void TEdit::SetMaxLength(int length) {
  gtk_entry_set_max_length(GTK_ENTRY(widget_.get()), std::max(length, 0));
}

TEdit::~TEdit() = default;

// Unchanged text returns without raising OnChange. An enabled, editable edit updates its widget at
// once. Otherwise a single 100 ms timeout is armed, and changes made before it fires only update
// text_, because the source already exists. OnChange is raised here without the guard.
void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (enabled_ && !readOnly_) {
    SyncWidget();
  } else if (!syncSource_) {
    // A counter nobody types in may change thousands of times a second (one step per
    // datagram): the object has the text at once, the screen a tenth of a second later.
    syncSource_ = SourceId(g_timeout_add(100, EditSignals::SyncLater, this));
  }
  if (OnChange) OnChange(this);
}

// Any pending timeout is removed so it cannot rewrite the widget later. updating_ makes Changed
// ignore the entry's own change signal.
void TEdit::SyncWidget() {
  syncSource_.Remove();
  updating_ = true;
  gtk_entry_set_text(GTK_ENTRY(widget_.get()), ToUtf8(text_).c_str());
  updating_ = false;
}

// When the shown text really differs, text_ takes the widget's UTF-8 text and OnChange is raised.
void TEdit::TextFromWidget() {
  std::string shown = gtk_entry_get_text(GTK_ENTRY(widget_.get()));
  if (shown == ToUtf8(text_)) return;  // the same characters: keep the original bytes
  text_ = shown;
  if (OnChange) OnChange(this);
}

void TEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  gtk_editable_set_editable(GTK_EDITABLE(widget_.get()), !readOnly);
}

void TEdit::SetColor(TColor color) {
  color_ = color;
  if (color == clWindow || color == clDefault) {
    // A null colour resets the widget's own override.
    gtk_widget_modify_base(widget_.get(), GTK_STATE_NORMAL, nullptr);  // the theme's own
  } else {
    GdkColor c = ToGdkColor(color);
    gtk_widget_modify_base(widget_.get(), GTK_STATE_NORMAL, &c);
  }
}

// GTK gives character offsets; they are turned into byte offsets in text_. Without a selection,
// the caret position is used instead.
int TEdit::SelStart() const {
  gint start = 0, end = 0;
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(widget_.get()), &start, &end)) {
    start = gtk_editable_get_position(GTK_EDITABLE(widget_.get()));
  }
  return CharToByteOffset(text_, start);
}

void TEdit::SetSelStart(int start) {
  int chars = ByteToCharOffset(text_, static_cast<int>(text_.size()));
  // A negative start means the end of the text, and a start past the end is clamped to it. The
  // selection collapses to a caret at that point.
  int pos = (start < 0) ? chars : std::min(ByteToCharOffset(text_, start), chars);
  gtk_editable_select_region(GTK_EDITABLE(widget_.get()), pos, pos);
  gtk_editable_set_position(GTK_EDITABLE(widget_.get()), pos);
}

int TEdit::SelLength() const {
  gint start = 0, end = 0;
  // No selection gives 0; otherwise the length is measured in bytes of text_, not in characters.
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(widget_.get()), &start, &end)) return 0;
  return CharToByteOffset(text_, end) - CharToByteOffset(text_, start);
}

void TEdit::SetSelLength(int length) {
  // The length counts bytes from the current SelStart; a negative length selects nothing.
  int startByte = SelStart();
  int from = ByteToCharOffset(text_, startByte);
  int to = ByteToCharOffset(text_, startByte + std::max(length, 0));
  gtk_editable_select_region(GTK_EDITABLE(widget_.get()), from, to);
}

void TEdit::SetFocus() { gtk_widget_grab_focus(widget_.get()); }

bool TEdit::Focused() const { return gtk_widget_is_focus(widget_.get()); }

void TEdit::ApplyFont() {
  // An entry's typed text is coloured with modify_text; the base ApplyFont uses fg, which is why
  // this override exists.
  gtk_widget_modify_font(widget_.get(), NewFontDescription(font_).get());
  GdkColor c = ToGdkColor(font_.Color);
  gtk_widget_modify_text(widget_.get(), GTK_STATE_NORMAL, &c);
}

// ---- TCheckBox ----

// A press or release of a mouse button over a control, as its OnMouseDown or OnMouseUp.
static gboolean DeliverMouseButton(TObject* sender, GdkEventButton* event, const TMouseEvent& down,
                                   const TMouseEvent& up) {
  // Double and triple clicks, and buttons ButtonFromGdk does not know, raise nothing. Coordinates
  // are truncated to whole pixels. FALSE is always returned, so the widget still reacts, for
  // example a check box still toggles.
  TMouseButton button;
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return FALSE;
  if (!ButtonFromGdk(event->button, button)) return FALSE;
  TShiftState shift = ShiftFromGdk(event->state);
  int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
  const TMouseEvent& handler = event->type == GDK_BUTTON_PRESS ? down : up;
  if (handler) GuardedCall([&] { handler(sender, button, shift, x, y); });
  return FALSE;
}

struct CheckBoxSignals {
  // Toggling done by SetChecked is skipped. The comparison with checked_ keeps a repeated state
  // from raising OnChange twice.
  static void Toggled(GtkToggleButton* button, gpointer data) {
    auto* self = static_cast<TCheckBox*>(data);
    if (self->updating_) return;
    bool active = gtk_toggle_button_get_active(button);
    GuardedCall([self, active] {
      if (active == self->checked_) return;
      self->checked_ = active;
      if (self->OnChange) self->OnChange(self);
    });
  }
  static void Clicked(GtkButton*, gpointer data) {
    auto* self = static_cast<TCheckBox*>(data);
    // updating_ keeps a programmatic SetChecked from raising OnClick.
    if (self->updating_) return;
    if (self->OnClick) GuardedCall([self] { self->OnClick(self); });
  }
  static gboolean Button(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<TCheckBox*>(data);
    return DeliverMouseButton(self, event, self->OnMouseDown, self->OnMouseUp);
  }
};

TCheckBox::TCheckBox(TWinControl* parent) : TControl(parent) {
  GtkWidget* box = gtk_check_button_new_with_label("");
  AttachWidget(box);
  Connect(box, "toggled", G_CALLBACK(CheckBoxSignals::Toggled));
  Connect(box, "clicked", G_CALLBACK(CheckBoxSignals::Clicked));
  // Presses and releases share one handler, which tells them apart by the event type.
  Connect(box, "button-press-event", G_CALLBACK(CheckBoxSignals::Button));
  Connect(box, "button-release-event", G_CALLBACK(CheckBoxSignals::Button));
}

// The same value changes nothing. OnChange is raised only here for a programmatic change, because
// Toggled sees updating_.
void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  updating_ = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget_.get()), checked);
  updating_ = false;
  if (OnChange) OnChange(this);
}

void TCheckBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_button_set_label(GTK_BUTTON(widget_.get()), ToUtf8(caption).c_str());
  ApplyFont();  // the new caption is a new label inside the button
}

// ---- TButton ----

namespace {

// Walks up the parents to the topmost control. The result is null when that control is not a
// TForm.
TForm* FormOf(TControl* control) {
  TControl* c = control;
  while (c->Parent() != nullptr) c = c->Parent();
  return dynamic_cast<TForm*>(c);
}

void ButtonClicked(GtkButton*, gpointer data) {
  auto* self = static_cast<TButton*>(data);
  GuardedCall([self] { self->Click(); });
}

}  // namespace

TButton::TButton(TWinControl* parent) : TControl(parent) {
  GtkWidget* button = gtk_button_new_with_label("");
  AttachWidget(button);
  Connect(button, "clicked", G_CALLBACK(ButtonClicked));
}

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_button_set_label(GTK_BUTTON(widget_.get()), ToUtf8(caption).c_str());
  ApplyFont();  // the new caption is a new label inside the button
}

// OnClick runs first. A button with a modal result then hands it to its form, which does not
// happen when the button is not inside a form.
void TButton::Click() {
  if (OnClick) OnClick(this);
  if (modalResult_ != mrNone) {
    if (TForm* form = FormOf(this)) form->SetModalResult(modalResult_);
  }
}

// ---- TMemo ----

namespace {

// The memo's lines: the pieces of the text between line feeds, none for an empty text.
std::vector<std::string> SplitAtLineFeeds(const std::string& text) {
  // Example: "a\n\nb" gives "a", "", "b", and "a\n" gives "a", "". When no line feed is found,
  // substr with npos takes the rest of the text.
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  for (size_t from = 0;;) {
    const size_t nl = text.find('\n', from);
    lines.push_back(text.substr(from, nl == std::string::npos ? nl : nl - from));
    if (nl == std::string::npos) return lines;
    from = nl + 1;
  }
}

}  // namespace

struct MemoSignals {
  // A user's edit rebuilds lines_ from the whole buffer. Programmatic changes are skipped because
  // their callers update lines_ themselves.
  static void Changed(GtkTextBuffer* buffer, gpointer data) {
    auto* self = static_cast<TMemo*>(data);
    if (self->updating_) return;
    GuardedCall([self, buffer] {
      GtkTextIter start, end;
      gtk_text_buffer_get_bounds(buffer, &start, &end);
      self->lines_ =
          SplitAtLineFeeds(UniqueText(gtk_text_buffer_get_text(buffer, &start, &end, FALSE)).get());
    });
  }
  // Returning TRUE for any Enter key while wantReturns_ is false keeps the view from inserting a
  // line break; other keys pass through.
  static gboolean KeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<TMemo*>(data);
    const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                       event->keyval == GDK_KEY_ISO_Enter;
    return enter && !self->wantReturns_;
  }
};

namespace {

GtkTextBuffer* BufferOf(GtkWidget* scrolled) {
  // The control's widget is the scrolled window; the text view is its child.
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(scrolled))));
}

}  // namespace

TMemo::TMemo(TWinControl* parent) : TControl(parent) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  GtkWidget* view = gtk_text_view_new();
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  // The view is shown here because AttachWidget shows only the outer widget.
  gtk_widget_show(view);
  AttachWidget(scrolled);
  Connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "changed",
          G_CALLBACK(MemoSignals::Changed));
  Connect(view, "key-press-event", G_CALLBACK(MemoSignals::KeyPress));
}

GtkWidget* TMemo::FocusWidget() const { return gtk_bin_get_child(GTK_BIN(widget_.get())); }

std::string TMemo::Line(int index) const {
  // Valid indexes run from 0 to LineCount() - 1; any other index throws ListIndexError.
  if (index < 0 || index >= LineCount()) throw ListIndexError(index);
  return lines_[static_cast<size_t>(index)];
}

// The index may equal LineCount(), which appends. Example: lines "a", "b" with "x" inserted at 1
// turn the buffer "a\nb" into "a\nx\nb". The buffer gets the converted text, while lines_ keeps
// the given bytes.
void TMemo::InsertLine(int index, const std::string& text) {
  if (index < 0 || index > LineCount()) throw ListIndexError(index);
  GtkTextBuffer* buffer = BufferOf(widget_.get());
  std::string shown = ToUtf8Line(text);
  updating_ = true;
  if (lines_.empty()) {
    gtk_text_buffer_set_text(buffer, shown.c_str(), static_cast<gint>(shown.size()));
  } else if (index == LineCount()) {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    std::string piece = "\n" + shown;
    gtk_text_buffer_insert(buffer, &end, piece.c_str(), static_cast<gint>(piece.size()));
  } else {
    // Inserted in place, so the caret stays with the text it was in.
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_line(buffer, &at, index);
    std::string piece = shown + "\n";
    gtk_text_buffer_insert(buffer, &at, piece.c_str(), static_cast<gint>(piece.size()));
  }
  updating_ = false;
  lines_.insert(lines_.begin() + index, text);
}

void TMemo::AddLine(const std::string& text) { InsertLine(LineCount(), text); }

void TMemo::DeleteLine(int index) {
  if (index < 0 || index >= LineCount()) throw ListIndexError(index);
  GtkTextBuffer* buffer = BufferOf(widget_.get());
  updating_ = true;
  if (LineCount() == 1) {
    gtk_text_buffer_set_text(buffer, "", 0);
  } else {
    GtkTextIter from, to;
    if (index < LineCount() - 1) {
      gtk_text_buffer_get_iter_at_line(buffer, &from, index);
      gtk_text_buffer_get_iter_at_line(buffer, &to, index + 1);
    } else {
      gtk_text_buffer_get_iter_at_line(buffer, &from, index - 1);
      gtk_text_iter_forward_to_line_end(&from);
      gtk_text_buffer_get_end_iter(buffer, &to);
    }
    gtk_text_buffer_delete(buffer, &from, &to);
  }
  updating_ = false;
  lines_.erase(lines_.begin() + index);
}

void TMemo::ClearLines() {
  lines_.clear();
  // Sync then rewrites the buffer as empty.
  Sync();
}

// Rewrites the whole buffer from lines_. updating_ keeps MemoSignals::Changed from splitting it
// back.
void TMemo::Sync() {
  std::string all;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) all += '\n';
    all += ToUtf8Line(lines_[i]);
  }
  updating_ = true;
  gtk_text_buffer_set_text(BufferOf(widget_.get()), all.c_str(), static_cast<gint>(all.size()));
  updating_ = false;
}

// Joins with line feeds and no final one, using the stored bytes rather than the shown text.
std::string TMemo::Text() const {
  std::string all;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) all += '\n';
    all += lines_[i];
  }
  return all;
}

void TMemo::SetText(const std::string& text) {
  // Example: "a\r\nb\r" gives the lines "a" and "b\r".
  lines_ = SplitAtLineFeeds(text);
  // A CR before a LF goes with it; the last line keeps what it ends with.
  for (size_t i = 0; i + 1 < lines_.size(); ++i) {
    if (!lines_[i].empty() && lines_[i].back() == '\r') lines_[i].pop_back();
  }
  Sync();
}

void TMemo::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(FocusWidget()), wrap ? GTK_WRAP_WORD : GTK_WRAP_NONE);
  // While wrapping there is never a horizontal scroll bar.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget_.get()),
                                 wrap ? GTK_POLICY_NEVER : GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
}

void TMemo::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  gtk_text_view_set_editable(GTK_TEXT_VIEW(FocusWidget()), !readOnly);
}

// Both X and Y count characters and lines of the buffer, not bytes.
TPoint TMemo::CaretPos() const {
  GtkTextBuffer* buffer = BufferOf(widget_.get());
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_mark(buffer, &at, gtk_text_buffer_get_insert(buffer));
  TPoint p;
  p.X = gtk_text_iter_get_line_offset(&at);
  p.Y = gtk_text_iter_get_line(&at);
  return p;
}

void TMemo::SetCaretPos(int x, int y) {
  GtkTextBuffer* buffer = BufferOf(widget_.get());
  int lines = gtk_text_buffer_get_line_count(buffer);
  // Example: in the buffer "ab\ncd", y = 0 has 3 characters counting its line feed, so x = 9 is
  // clamped to 2. A y past the end is clamped to the last line.
  y = std::clamp(y, 0, std::max(lines - 1, 0));
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(buffer, &at, y);
  int chars = gtk_text_iter_get_chars_in_line(&at);
  if (y < lines - 1) chars -= 1;  // not past the line feed
  gtk_text_iter_set_line_offset(&at, std::clamp(x, 0, std::max(chars, 0)));
  gtk_text_buffer_place_cursor(buffer, &at);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(FocusWidget()),
                                     gtk_text_buffer_get_insert(buffer));
}

// ---- TImage ----

struct ImageSignals {
  // Without a surface, FALSE lets default handling go on. Otherwise the painting is clipped to the
  // exposed region and the surface is drawn at the origin.
  static gboolean Expose(GtkWidget* widget, GdkEventExpose* event, gpointer data) {
    auto* self = static_cast<TImage*>(data);
    cairo_surface_t* surface = self->picture_.Surface();
    if (surface == nullptr) return FALSE;
    UniqueCairo cr(gdk_cairo_create(gtk_widget_get_window(widget)));
    gdk_cairo_region(cr.get(), event->region);
    cairo_clip(cr.get());
    cairo_set_source_surface(cr.get(), surface, 0, 0);
    cairo_paint(cr.get());
    return TRUE;
  }
  static gboolean Button(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<TImage*>(data);
    return DeliverMouseButton(self, event, self->OnMouseDown, self->OnMouseUp);
  }
};

TImage::TImage(TWinControl* parent) : TControl(parent) {
  GtkWidget* area = gtk_drawing_area_new();
  // The picture is finished off-screen before it is shown: it goes to the window in one
  // copy, without GTK's second buffer in between.
  gtk_widget_set_double_buffered(area, FALSE);
  // A drawing area reports button presses and releases only once these event masks are added.
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  AttachWidget(area);
  Connect(area, "expose-event", G_CALLBACK(ImageSignals::Expose));
  Connect(area, "button-press-event", G_CALLBACK(ImageSignals::Button));
  Connect(area, "button-release-event", G_CALLBACK(ImageSignals::Button));
  // Every change of the picture queues a redraw while the widget exists.
  picture_.OnChange = [this] {
    if (widget_) gtk_widget_queue_draw(widget_.get());
  };
}

void TImage::Resized() {
  // Reached only through Place, so only a real change of size raises OnResize.
  if (OnResize) OnResize(this);
}

// ---- TPairSplitter ----

struct SplitterSignals {
  static void PositionChanged(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<TPairSplitter*>(data);
    if (self->updating_) return;
    // GTK may move the divider while it allocates a size the layout has already replaced;
    // only a move at the splitter's current height is the user's.
    GtkAllocation a;
    gtk_widget_get_allocation(self->widget_.get(), &a);
    if (a.height != self->height_) return;
    GuardedCall([self] {
      // The user's divider position is taken over, and both panes are laid out to match it.
      self->position_ = gtk_paned_get_position(GTK_PANED(self->widget_.get()));
      self->LayoutSides();
    });
  }
};

TPairSplitterSide::TPairSplitterSide(TWinControl* parent) : TWinControl(parent) {
  container_ = gtk_fixed_new();
  // Each side is a GtkFixed whose allocation lays out its own children through ClientResized.
  gtk_widget_set_size_request(container_, 1, 1);  // the panes may shrink freely
  AttachWidget(container_);
  Connect(container_, "size-allocate", G_CALLBACK(LayoutSignals::Allocated));
}

// Lays out the children at the size just placed without waiting for GTK; the later allocation of
// the same size then returns early.
void TPairSplitterSide::Resized() { ClientResized(width_, height_); }

TPairSplitter::TPairSplitter(TWinControl* parent) : TWinControl(parent) {
  GtkWidget* paned = gtk_vpaned_new();
  container_ = paned;
  AttachWidget(paned);
  Connect(paned, "notify::position", G_CALLBACK(SplitterSignals::PositionChanged));
  // Each side's constructor adds it to this splitter, so top_ must come first to become the upper
  // pane.
  top_ = std::make_unique<TPairSplitterSide>(this);
  bottom_ = std::make_unique<TPairSplitterSide>(this);
}

int TPairSplitter::HandleSize() const {
  // 5 stays in use if the style does not set the value.
  gint size = 5;
  gtk_widget_style_get(widget_.get(), "handle-size", &size, nullptr);
  return size;
}

int TPairSplitter::Position() const { return position_; }

void TPairSplitter::SetPosition(int position) {
  // A negative position becomes 0. updating_ keeps PositionChanged from taking this move for the
  // user's.
  position_ = std::max(position, 0);
  updating_ = true;
  gtk_paned_set_position(GTK_PANED(widget_.get()), position_);
  updating_ = false;
  LayoutSides();
}

// Example: client height 300 with position 200 leaves a lower pane of 100. A new height of 400
// gives position 300, and a height below 100 gives 0. On the first size lower is -1, so position_
// is kept.
void TPairSplitter::Resized() {
  // The lower pane keeps its height; the upper one takes what the splitter gains or loses.
  int lower = sized_ ? clientHeight_ - position_ : -1;
  clientWidth_ = width_;
  clientHeight_ = height_;
  if (sized_ && lower >= 0) position_ = std::max(0, height_ - lower);
  sized_ = true;
  updating_ = true;
  gtk_paned_set_position(GTK_PANED(widget_.get()), position_);
  updating_ = false;
  LayoutSides();
}

// Example: height 400, handle 5, position 300 puts the upper side at 0 with height 300 and the
// lower side at 305 with height 95. A position of 398 is clamped to 395, leaving the lower side 0
// high.
void TPairSplitter::LayoutSides() {
  if (!sized_ || !top_ || !bottom_) return;
  int handle = HandleSize();
  int upper = std::min(position_, std::max(height_ - handle, 0));
  top_->Place(0, 0, width_, upper);
  bottom_->Place(0, upper + handle, width_, std::max(height_ - upper - handle, 0));
}
