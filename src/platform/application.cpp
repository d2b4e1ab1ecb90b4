// The application object: main loop, nested modal loops, message boxes, the error dialog, the
// guard.
#include "platform/application.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/gtkutil.h"

TApplication Application;

namespace {

// One open modal window or box; the innermost is last.
struct ModalFrame {
  GtkWidget* window;
  TForm* form;
  int result;
  bool done;
  unsigned serial;
};

std::vector<ModalFrame*> frames;
unsigned lastSerial = 0;

struct HookCall {
  ModalRequest request;
  unsigned serial;
};

// The test hook hears of a modal window from inside its nested loop.
gboolean TellHook(gpointer data) {
  auto* call = static_cast<HookCall*>(data);
  bool open = false;
  for (ModalFrame* f : frames) open = open || f->serial == call->serial;
  if (open && Application.OnModal) {
    GuardedCall([call] { Application.OnModal(call->request); });
  }
  return FALSE;
}

void FreeHookCall(gpointer data) { delete static_cast<HookCall*>(data); }

ModalFrame* FrameOfWindow(GtkWidget* window) {
  for (ModalFrame* f : frames) {
    if (f->window == window) return f;
  }
  return nullptr;
}

// A box's button or close box answers the box it belongs to.
void Answer(GtkWidget* widget, int result) {
  if (ModalFrame* f = FrameOfWindow(gtk_widget_get_toplevel(widget))) {
    f->result = result;
    f->done = true;
  }
}

void OkClicked(GtkButton* button, gpointer) {
  GuardedCall([button] { Answer(GTK_WIDGET(button), mrOk); });
}

void CancelClicked(GtkButton* button, gpointer) {
  GuardedCall([button] { Answer(GTK_WIDGET(button), mrCancel); });
}

gboolean BoxDeleted(GtkWidget* window, GdkEvent*, gpointer) {
  GuardedCall([window] { Answer(window, mrOk); });  // the close box goes on, like OK
  return TRUE;
}

gboolean BoxKey(GtkWidget* window, GdkEventKey* event, gpointer) {
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  GuardedCall([window] { Answer(window, mrOk); });
  return TRUE;
}

WidgetRef NewBox(const std::string& caption, const std::string& text, const std::string& hint,
                 bool withCancel) {
  WidgetRef box = WidgetRef::RefSink(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  GtkWidget* window = box.get();
  gtk_window_set_title(GTK_WINDOW(window), ToUtf8(caption).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_container_set_border_width(GTK_CONTAINER(window), 12);
  GtkWidget* vbox = gtk_vbox_new(FALSE, 12);
  gtk_container_add(GTK_CONTAINER(window), vbox);
  GtkWidget* label = gtk_label_new(ToUtf8(text).c_str());
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), FALSE);
  gtk_box_pack_start(GTK_BOX(vbox), label, TRUE, TRUE, 0);
  if (!hint.empty()) {
    GtkWidget* second = gtk_label_new(hint.c_str());
    gtk_misc_set_alignment(GTK_MISC(second), 0.0f, 0.5f);
    gtk_box_pack_start(GTK_BOX(vbox), second, FALSE, FALSE, 0);
  }
  GtkWidget* buttons = gtk_hbutton_box_new();
  gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_END);
  gtk_box_set_spacing(GTK_BOX(buttons), 6);
  gtk_box_pack_end(GTK_BOX(vbox), buttons, FALSE, FALSE, 0);
  GtkWidget* ok = gtk_button_new_with_label("OK");
  gtk_container_add(GTK_CONTAINER(buttons), ok);
  g_signal_connect(ok, "clicked", G_CALLBACK(OkClicked), nullptr);
  if (withCancel) {
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    gtk_container_add(GTK_CONTAINER(buttons), cancel);
    g_signal_connect(cancel, "clicked", G_CALLBACK(CancelClicked), nullptr);
  }
  g_signal_connect(window, "delete-event", G_CALLBACK(BoxDeleted), nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(BoxKey), nullptr);
  gtk_widget_show_all(vbox);
  gtk_widget_grab_focus(ok);
  return box;
}

}  // namespace

void TApplication::Initialize() {
  if (!initialized_) {
    gtk_init(nullptr, nullptr);
    // Check boxes as compact as the windows' layout expects: their positions leave
    // little more than the indicator and a short caption.
    gtk_rc_parse_string(
        "style \"radar-compact\" { GtkCheckButton::indicator-spacing = 1\n"
        "  GtkWidget::focus-padding = 0 GtkWidget::focus-line-width = 1 }\n"
        "class \"GtkCheckButton\" style \"radar-compact\"\n");
    initialized_ = true;
  }
  // Every event's error, whether from GTK, a timer or a socket, opens the error dialog.
  SetGuardReporter([this](const std::string& message) { ShowException(message); });
}

void TApplication::Register(TForm* form) {
  forms_.push_back(form);
  if (mainForm_ == nullptr) mainForm_ = form;
  if (form->OnCreate) GuardedCall([form] { form->OnCreate(form); });
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  if (!terminated_) mainForm_->Show();
  while (!terminated_) gtk_main_iteration();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::ProcessMessages() {
  for (int i = 0; i < 10000 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

// One open modal window or box, on the stack of them for exactly as long as its loop runs.
// Whatever ends the loop (its result, the end of the program, an exception), the frame comes
// off the stack, the depth goes back, and a modal form is hidden and no longer modal, so that
// the next modal window or box finds the stack as it was.
class ModalScope {
 public:
  ModalScope(TApplication& app, ModalFrame& frame) : app_(app), frame_(frame) {
    frames.push_back(&frame_);
    ++app_.modalDepth_;
    TForm* form = frame_.form;
    if (form == nullptr) return;
    form->modal_ = true;
    gtk_window_set_modal(GTK_WINDOW(form->widget_.get()), TRUE);
    for (TForm* f : app_.forms_) {
      if (f != nullptr && f != form && f->active_) before_ = f;
    }
  }
  ~ModalScope() {
    if (TForm* form = frame_.form) {
      gtk_window_set_modal(GTK_WINDOW(form->widget_.get()), FALSE);
      form->modal_ = false;
      form->Hide();
      // The form that was active before is active again, if a handler has not freed it.
      bool alive = std::find(app_.forms_.begin(), app_.forms_.end(), before_) != app_.forms_.end();
      if (before_ != nullptr && alive && before_->visible_) before_->ActivateSoon();
    }
    frames.erase(std::find(frames.begin(), frames.end(), &frame_));
    --app_.modalDepth_;
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  TApplication& app_;
  ModalFrame& frame_;
  TForm* before_ = nullptr;
};

int TApplication::RunModal(ModalRequest request, GtkWidget* window) {
  ModalFrame frame{window, request.form, mrNone, false, ++lastSerial};
  GtkWidget* parent = nullptr;
  if (!frames.empty()) {
    parent = frames.back()->window;
  } else if (mainForm_ != nullptr && mainForm_->widget_.get() != window) {
    parent = mainForm_->widget_.get();
  }
  ModalScope scope(*this, frame);
  if (TForm* form = frame.form) {
    form->Show();
  } else {
    if (parent != nullptr && gtk_widget_get_visible(parent)) {
      gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(parent));
      gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
      gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    }
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_present(GTK_WINDOW(window));
  }
  if (OnModal) {
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, TellHook, new HookCall{request, frame.serial},
                    FreeHookCall);
  }

  while (!terminated_) {
    if (TForm* form = frame.form) {
      if (form->modalResult_ != mrNone) {
        if (form->CloseAction() != caNone) break;
        form->modalResult_ = mrNone;  // the form refused to close
      } else if (!form->visible_) {
        form->modalResult_ = mrCancel;
        break;
      }
    } else if (frame.done) {
      break;
    }
    gtk_main_iteration();
  }
  return frame.form != nullptr ? frame.form->modalResult_ : frame.result;
}

void TApplication::CloseModal(int result) {
  if (frames.empty()) return;
  ModalFrame* top = frames.back();
  if (top->form != nullptr) {
    top->form->SetModalResult(result);
  } else {
    top->result = result;
    top->done = true;
  }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption) {
  if (!initialized_) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return mrOk;
  }
  WidgetRef box = NewBox(caption, text, "", false);
  RunModal(ModalRequest{ModalRequest::MessageBox, nullptr, text, caption}, box.get());
  return mrOk;  // the box has no other answer
}

void TApplication::ShowException(const std::string& message) {
  // One error dialog at a time: a handler that fails on every tick of its timer
  // would otherwise open a new dialog inside the last one's loop, without end.
  // Its failures while the dialog is open end the handler and are not shown again.
  static bool showing = false;
  if (showing) return;
  struct Showing {
    Showing() { showing = true; }
    ~Showing() { showing = false; }
  } scope;
  int result = mrOk;
  if (!initialized_) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    result = mrCancel;
  } else {
    WidgetRef box =
        NewBox("Error", message, "Press OK to go on, or Cancel to end the program.", true);
    result =
        RunModal(ModalRequest{ModalRequest::ErrorDialog, nullptr, message, "Error"}, box.get());
  }
  if (result == mrCancel) {
    exitCode_ = 1;
    Terminate();
  }
}

void TApplication::ReleaseForms() {
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    forms_.pop_back();
    delete form;
  }
  mainForm_ = nullptr;
}
