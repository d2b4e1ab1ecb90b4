// Main-loop pumping and synthetic input for the component-layer tests.
#include "tests/platform/gtk_fixture.h"

namespace {

// One-shot timeout callback: it sets the bool it was given and returns FALSE, so GLib removes the
// source after it fires.
gboolean SetFlag(gpointer data) {
  *static_cast<bool*>(data) = true;
  return FALSE;
}

// Returns TRUE to keep firing, so a blocking gtk_main_iteration wakes at least every 5 ms and the
// loop checks done() again.
gboolean Wake(gpointer) { return TRUE; }

}  // namespace

void PumpFor(int ms) {
  bool done = false;
  guint id = g_timeout_add(static_cast<guint>(ms), SetFlag, &done);
  while (!done) gtk_main_iteration();
  (void)id;
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  bool timedOut = false;
  guint deadline = g_timeout_add(static_cast<guint>(ms), SetFlag, &timedOut);
  guint wake = g_timeout_add(5, Wake, nullptr);
  while (!done() && !timedOut) gtk_main_iteration();
  g_source_remove(wake);
  // A deadline that fired has already been removed because SetFlag returned FALSE; removing its id
  // again would log a GLib critical, which TearDown would count.
  if (!timedOut) g_source_remove(deadline);
  // Evaluated once more, so a condition that became true just as the deadline fired still counts.
  return done();
}

bool DrawNow(GtkWidget* widget) {
  if (!PumpUntil([widget] { return gtk_widget_get_mapped(widget) != FALSE; })) return false;
  // The whole toplevel window is invalidated and painted synchronously, children included, instead
  // of waiting for GTK to redraw by itself.
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  gdk_window_invalidate_rect(window, nullptr, TRUE);
  gdk_window_process_updates(window, TRUE);
  return true;
}

void SendKey(GtkWidget* window, guint keyval, guint hardwareKeycode, bool press, guint state) {
  GdkEvent* e = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
  // The window is referenced because gdk_event_free drops the event's window reference.
  e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  e->key.send_event = TRUE;
  e->key.time = GDK_CURRENT_TIME;
  e->key.state = state;
  e->key.keyval = keyval;
  e->key.hardware_keycode = static_cast<guint16>(hardwareKeycode);
  gunichar c = gdk_keyval_to_unicode(keyval);
  // A keyval with no Unicode character leaves the buffer empty, giving an empty string of length
  // 0.
  gchar buf[8] = {0};
  if (c != 0) g_unichar_to_utf8(c, buf);
  e->key.string = g_strdup(buf);
  e->key.length = static_cast<gint>(strlen(buf));
  gtk_main_do_event(e);
  gdk_event_free(e);
}

void SendButton(GtkWidget*, GdkWindow* window, GdkEventType type, guint button, int x, int y) {
  GdkEvent* e = gdk_event_new(type);
  e->button.window = GDK_WINDOW(g_object_ref(window));
  e->button.send_event = TRUE;
  e->button.time = GDK_CURRENT_TIME;
  e->button.x = x;
  e->button.y = y;
  e->button.button = button;
  e->button.device = gdk_device_get_core_pointer();
  gtk_main_do_event(e);
  gdk_event_free(e);
}

void SendDelete(GtkWidget* window) {
  GdkEvent* e = gdk_event_new(GDK_DELETE);
  e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  e->any.send_event = TRUE;
  gtk_main_do_event(e);
  gdk_event_free(e);
}

void GtkTest::SetUp() {
  // Warnings logged before the test began are not held against it.
  warningsBefore_ = GtkWarningCount();
  Application.OnModal = nullptr;
}

void GtkTest::TearDown() {
  Application.OnModal = nullptr;
  // Forms made during the test are released and their pending messages processed before warnings
  // are counted, so warnings raised while tearing down also fail the test.
  Application.ReleaseForms();
  Application.ProcessMessages();
  EXPECT_EQ(GtkWarningCount(), warningsBefore_) << "the toolkit logged warnings";
}
