/*
 * Builds the window-test support on the application object. StationTest remakes units and windows
 * around each test, and ModalScript takes over Application.OnModal and answers each modal request
 * from a queue. FixtureDir swaps the working directory for a temporary one. The key helpers drive
 * GTK directly and process messages after each event, so a test sees the reaction before its next
 * step. Every waiting helper goes through RunMainLoopUntil, which processes messages and then
 * checks its condition about once a millisecond until a deadline.
 */
#include "station_test_support.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/fmain.h"
#include "app/program.h"
#include "mplink/fmain_link.h"
#include "rtl/clock.h"

namespace fs = std::filesystem;

namespace {

// Names a request kind in the unexpected-opening messages; the return after the switch covers a
// value outside the three enumerators.
const char* KindName(ModalRequest::Kind kind) {
  switch (kind) {
    case ModalRequest::Form:
      return "form";
    case ModalRequest::MessageBox:
      return "message box";
    case ModalRequest::ErrorDialog:
      return "error dialog";
  }
  return "?";
}

// Builds the text that Unexpected() holds: a message box with text "Saved" and no caption gives:
// message box text "Saved"; a form adds its caption in quotes.
std::string Describe(const ModalRequest& request) {
  std::string s = KindName(request.kind);
  if (request.form) s += " \"" + request.form->Caption() + "\"";
  if (!request.text.empty()) s += " text \"" + request.text + "\"";
  if (!request.caption.empty()) s += " caption \"" + request.caption + "\"";
  return s;
}

}  // namespace

namespace {

// Puts back the hooks a test may replace: the clock override is cleared and the link's packet
// builder is the real BuildPositionPacket again. Both the constructor and the destructor call it,
// so a test that stops early does not leave them set for the next one.
void ResetTestSeams() {
  ClearTestClock();
  PositionPacketBuilder = BuildPositionPacket;
}

}  // namespace

// The order follows a program start after a teardown: units are finalised and the previous forms
// released before units are initialised again, so CreateWindows sees fresh tables. FirstActivate
// is cleared only after the windows exist, so showing the main window skips its start-up work.
StationTest::StationTest() {
  FinalizeUnits();
  Application.ReleaseForms();
  ResetTestSeams();
  InitializeUnits();
  CreateWindows();
  FirstActivate = false;
}

StationTest::~StationTest() {
  // The windows stay until the next test makes new ones: a failing test's windows can still
  // be looked at, and main releases the last ones.
  ResetTestSeams();
}

// The hook in place is saved before this one is installed, so nested scripts give their hooks back
// in reverse order of construction.
ModalScript::ModalScript() : previous_(Application.OnModal) {
  Application.OnModal = [this](const ModalRequest& request) { Handle(request); };
}

ModalScript::~ModalScript() { Application.OnModal = previous_; }

// Answers are consumed front first in Handle, so the order of the Expect calls is the order in
// which the openings must come; each call returns the script for chaining.
ModalScript& ModalScript::ExpectForm(TForm* form, int result, Action before) {
  answers_.push_back({ModalRequest::Form, form, result, std::move(before)});
  return *this;
}

ModalScript& ModalScript::ExpectBox(Action before) {
  answers_.push_back({ModalRequest::MessageBox, nullptr, mrOk, std::move(before)});
  return *this;
}

ModalScript& ModalScript::ExpectError(int result) {
  answers_.push_back({ModalRequest::ErrorDialog, nullptr, result, {}});
  return *this;
}

// Copies the matching records in their order; empty when nothing of that kind opened.
std::vector<ModalRecord> ModalScript::Opened(ModalRequest::Kind kind) const {
  std::vector<ModalRecord> out;
  for (const auto& r : opened_)
    if (r.kind == kind) out.push_back(r);
  return out;
}

// Runs inside the modal opening: every request is recorded first, then either the front answer is
// used or the modal is closed with a default.
void ModalScript::Handle(const ModalRequest& request) {
  opened_.push_back({request.kind, request.form, request.text, request.caption});
  // An answer matches only at the front of the queue and of the same kind; a null form accepts any
  // form. A mismatch leaves the answer queued, so a later right opening still finds it.
  const bool matches = !answers_.empty() && answers_.front().kind == request.kind &&
                       (answers_.front().form == nullptr || answers_.front().form == request.form);
  if (!matches) {
    unexpected_.push_back(Describe(request));
    // A stray form gets mrCancel so that it acts on nothing; a box or an error dialog gets mrOk so
    // that the program goes on.
    Application.CloseModal(request.kind == ModalRequest::Form ? mrCancel : mrOk);
    return;
  }
  // The answer leaves the queue before `before` runs, so a modal opened from inside `before` meets
  // the next answer, not this one.
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  if (answer.before) answer.before(request);
  // With mrNone nothing closes the modal here; `before` has to close it.
  if (answer.result != mrNone) Application.CloseModal(answer.result);
}

FixtureDir::FixtureDir(std::initializer_list<std::string> sampleFiles) {
  previous_ = fs::current_path().string();
  // mkdtemp replaces the trailing XXXXXX in place, so afterwards the pattern holds the created
  // directory's name.
  std::string pattern = (fs::temp_directory_path() / "radar-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a fixture directory");
  path_ = pattern;
  for (const auto& name : sampleFiles) CopySample(name);
  // The samples are copied before the directory becomes current, so a failed copy leaves the
  // working directory as it was.
  fs::current_path(path_);
}

// The error_code overloads keep the destructor from throwing; the previous directory comes back
// before the tree is removed with whatever it now holds.
FixtureDir::~FixtureDir() {
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

// An existing file is overwritten, so copying a sample again restores it.
void FixtureDir::CopySample(const std::string& name) {
  fs::copy_file(fs::path(RADAR_SAMPLE_DIR) / name, fs::path(path_) / name,
                fs::copy_options::overwrite_existing);
}

void FixtureDir::CopyFixture(const std::string& relativePath, const std::string& name) {
  fs::copy_file(fs::path(RADAR_FIXTURE_DIR) / relativePath, fs::path(path_) / name,
                fs::copy_options::overwrite_existing);
}

void FixtureDir::Write(const std::string& name, const std::string& contents) {
  // Binary and truncating, so the file holds exactly these bytes with nothing left of an earlier
  // version.
  std::ofstream out(fs::path(path_) / name, std::ios::binary | std::ios::trunc);
  out << contents;
}

bool FixtureDir::Exists(const std::string& name) const {
  return fs::exists(fs::path(path_) / name);
}

std::string FixtureDir::Read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  // A missing file reads as an empty string, the same as an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void FixtureDir::Remove(const std::string& name) { fs::remove(fs::path(path_) / name); }

// Items A (ticked) and B with separator "|" give "*A|B"; an empty list gives "".
std::string CheckedLines(const TCheckListBox& list, const char* separator) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i) {
    if (i) s += separator;
    if (list.Checked(i)) s += "*";
    s += list.Item(i);
  }
  return s;
}

void RunMainLoopFor(int milliseconds) {
  // A condition that never holds keeps the loop served until the deadline.
  RunMainLoopUntil([] { return false; }, milliseconds);
}

// Messages are processed before done() is first asked, so a timeout of zero still gives one pass,
// and a condition that holds on the last pass still returns true.
bool RunMainLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    Application.ProcessMessages();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool WaitUntilShown(const TControl& control) {
  return RunMainLoopUntil([&] { return gtk_widget_get_mapped(control.Widget()) != FALSE; }, 5000);
}

bool DrawNow(const TControl& control) {
  if (!WaitUntilShown(control)) return false;
  // Invalidates the whole toplevel window, not just the control, and processes the updates at
  // once, so the drawing happens inside this call.
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(control.Widget()));
  gdk_window_invalidate_rect(window, nullptr, TRUE);
  gdk_window_process_updates(window, TRUE);
  return true;
}

namespace {

GdkModifierType ModifiersOf(TShiftState shift) {
  unsigned modifiers = 0;
  if (shift & ssShift) modifiers |= GDK_SHIFT_MASK;
  if (shift & ssCtrl) modifiers |= GDK_CONTROL_MASK;
  if (shift & ssAlt) modifiers |= GDK_MOD1_MASK;
  return static_cast<GdkModifierType>(modifiers);
}

void SendKeyval(TControl& control, unsigned keyval, TShiftState shift = 0) {
  // Grabbing the focus selects an edit's whole text, so it is grabbed only once.
  if (!gtk_widget_is_focus(control.Widget())) {
    gtk_widget_grab_focus(control.Widget());
    Application.ProcessMessages();
  }
  // Sends a press and a release; processing messages afterwards lets the handlers run before the
  // next key.
  gtk_test_widget_send_key(control.Widget(), keyval, ModifiersOf(shift));
  Application.ProcessMessages();
}

}  // namespace

void TypeText(TControl& control, const std::string& text) {
  // Each byte is converted on its own as a code point below 256, so ASCII text maps key for key.
  for (unsigned char c : text) SendKeyval(control, gdk_unicode_to_keyval(c));
}

// Only these five keys have key values here; any other throws invalid_argument rather than sending
// nothing.
void SendKey(TControl& control, Word key, TShiftState shift) {
  unsigned keyval = 0;
  switch (key) {
    case VK_RETURN:
      keyval = GDK_KEY_Return;
      break;
    case VK_ESCAPE:
      keyval = GDK_KEY_Escape;
      break;
    case VK_TAB:
      keyval = GDK_KEY_Tab;
      break;
    case VK_BACK:
      keyval = GDK_KEY_BackSpace;
      break;
    case VK_HOME:
      keyval = GDK_KEY_Home;
      break;
    default:
      throw std::invalid_argument("SendKey: no key value for this key");
  }
  SendKeyval(control, keyval, shift);
}

namespace {

unsigned KeyvalOf(Word key) {
  // F keys map by offset: VK_F3 gives GDK_KEY_F1 + 2.
  if (key >= VK_F1 && key <= VK_F12) return GDK_KEY_F1 + (key - VK_F1);
  // A letter key types its small letter without Shift.
  if (key >= 'A' && key <= 'Z') return gdk_unicode_to_keyval(key - 'A' + 'a');
  // A digit's key code is its own character, so it converts directly.
  if (key >= '0' && key <= '9') return gdk_unicode_to_keyval(key);
  switch (key) {
    case VK_OEM_3:
      return GDK_KEY_grave;
    case VK_RETURN:
      return GDK_KEY_Return;
    case VK_TAB:
      return GDK_KEY_Tab;
    case VK_ADD:
      return GDK_KEY_KP_Add;
    case VK_ESCAPE:
      return GDK_KEY_Escape;
    default:
      throw std::invalid_argument("PressKey: no key value for this key");
  }
}

void SimulateKey(TForm& form, Word key, TShiftState shift, GdkEventType type) {
  GdkWindow* window = gtk_widget_get_window(form.Widget());
  // PressKey holds Shift and Ctrl only, as its description says.
  const GdkModifierType modifiers = ModifiersOf(shift & (ssShift | ssCtrl));
  // An unrealised form has no window; both that and a failed simulation throw, so a test cannot
  // pass on a key that went nowhere.
  if (window == nullptr || !gdk_test_simulate_key(window, -1, -1, KeyvalOf(key), modifiers, type)) {
    throw std::runtime_error("PressKey: the form's window is not on the screen");
  }
  Application.ProcessMessages();
}

}  // namespace

void PressKey(TForm& form, Word key, TShiftState shift) {
  SimulateKey(form, key, shift, GDK_KEY_PRESS);
}

void ReleaseKey(TForm& form, Word key, TShiftState shift) {
  SimulateKey(form, key, shift, GDK_KEY_RELEASE);
}
