// Window-test support: the station made afresh for every test, fixture working directories,
// scripted answers to modal windows and boxes, and bounded runs of the main loop.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/application.h"

// The test executable's main (station_test_support_main) initialises the application once.

// The fixture of every window test: before the test, the units are finalised and the seven
// windows released, then the units are initialised and the windows created again, as the
// program does at start. So a test sees freshly made windows and tables whatever an earlier
// test changed, and nothing needs a reset kept in step with the constructors. Reference the
// windows from members freely: they are made before a derived fixture's members.
//
// Two things differ from a real start, both so that a test is not held up by what it does
// not test: the main window's first activation is already used up (showing the main window
// runs no start-up; a test of the start-up asks for it), and the test clock and the link's
// packet builder are back to the real ones.
class StationTest : public testing::Test {
 protected:
  StationTest();
  ~StationTest() override;
};

// What opened modally, as the hook saw it.
struct ModalRecord {
  ModalRequest::Kind kind;
  TForm* form;
  std::string text;
  std::string caption;
};

// Answers the modal windows, message boxes and error dialogs that open while it lives, in
// order, from a queue of expected answers, and records everything that opened. Something
// that opens with no answer left is recorded as unexpected and closed: a form with mrCancel,
// a box or an error dialog with mrOk (so that an error dialog never ends the test program).
class ModalScript {
 public:
  using Action = std::function<void(const ModalRequest&)>;

  ModalScript();   // installs itself as Application.OnModal
  ~ModalScript();  // puts the previous hook back
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // A modal form (any when form is nullptr): `before` runs first (to fill its fields, for
  // example), then the form is closed with the result. With the result mrNone, `before`
  // closes the form itself (for example with Close, as the frame's close button does).
  ModalScript& ExpectForm(TForm* form, int result, Action before = {});
  // A message box, closed with OK.
  ModalScript& ExpectBox(Action before = {});
  // The standard error dialog, closed with the result (mrOk goes on).
  ModalScript& ExpectError(int result = mrOk);

  const std::vector<ModalRecord>& Opened() const { return opened_; }
  // The records of one kind, in order.
  std::vector<ModalRecord> Opened(ModalRequest::Kind kind) const;
  // Answers not yet used.
  size_t Pending() const { return answers_.size(); }
  // Openings that did not match the next answer, or came with no answer left.
  const std::vector<std::string>& Unexpected() const { return unexpected_; }

 private:
  struct Answer {
    ModalRequest::Kind kind;
    TForm* form;
    int result;
    Action before;
  };
  void Handle(const ModalRequest& request);

  std::deque<Answer> answers_;
  std::vector<ModalRecord> opened_;
  std::vector<std::string> unexpected_;
  std::function<void(const ModalRequest&)> previous_;
};

// A window test that answers modal windows from `modal`: whatever opened that no answer
// expected fails the test at its end. A derived TearDown that does more calls this one.
class StationWindowTest : public StationTest {
 protected:
  ModalScript modal;

  void TearDown() override {
    for (const std::string& u : modal.Unexpected()) ADD_FAILURE() << "unexpected " << u;
  }
};

// A fresh temporary directory that becomes the working directory while the object lives,
// holding the chosen files. The previous working directory comes back and the directory is
// removed at the end.
class FixtureDir {
 public:
  // Copies each named file of the sample data (data/sample) into the directory.
  explicit FixtureDir(std::initializer_list<std::string> sampleFiles = {});
  ~FixtureDir();
  FixtureDir(const FixtureDir&) = delete;
  FixtureDir& operator=(const FixtureDir&) = delete;

  // Copies a file of the sample data under its own name.
  void CopySample(const std::string& name);
  // Copies tests/fixtures/<relativePath> under the given name.
  void CopyFixture(const std::string& relativePath, const std::string& name);
  // Writes a file with exactly these bytes.
  void Write(const std::string& name, const std::string& contents);
  bool Exists(const std::string& name) const;
  std::string Read(const std::string& name) const;
  void Remove(const std::string& name);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Types the text into the control (an edit) as the keyboard would, key by key, after giving
// it the focus when it has none (which selects its text, as a click of the Tab key does);
// the key events go through GTK as a user's do.
void TypeText(TControl& control, const std::string& text);
// One key press and release (VK_RETURN, VK_ESCAPE, VK_TAB, VK_BACK, VK_HOME) sent the same
// way, with the modifiers of `shift` (ssShift, ssCtrl, ssAlt) held.
void SendKey(TControl& control, Word key, TShiftState shift = 0);

// A key pressed (PressKey) or let go (ReleaseKey) while the form is the active window, as the
// keyboard sends it: an X key event to the form's window, with GTK's own dispatch (the form's
// key preview, then the focused control). The form must be shown. The key is a code of the
// component layer: VK_OEM_3 (the backquote key), VK_RETURN, VK_TAB, VK_ADD (numpad plus),
// VK_ESCAPE, VK_F1 to VK_F12, a capital letter or a digit; ssShift and ssCtrl are held down
// as asked.
void PressKey(TForm& form, Word key, TShiftState shift = 0);
void ReleaseKey(TForm& form, Word key, TShiftState shift = 0);

// A check list as text: its lines joined by the separator, a ticked line led by "*".
std::string CheckedLines(const TCheckListBox& list, const char* separator);

// Serves the main loop for about this long (timers and sockets run), then returns.
void RunMainLoopFor(int milliseconds);
// Serves the main loop until done() holds or the time is up; returns done().
bool RunMainLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds);
// Serves the main loop until the control is on the screen (its window shown and mapped), at
// most a few seconds; returns whether it is.
bool WaitUntilShown(const TControl& control);
// Waits until the control is on the screen, then has GTK draw its whole window at once, so
// that a test of what drawing logs does not depend on when GTK would have drawn by itself.
bool DrawNow(const TControl& control);
