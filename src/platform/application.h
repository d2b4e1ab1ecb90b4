// The application object: main loop, message boxes, the error dialog and the one event guard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "rtl/guard.h"

// What just opened modally, for the test hook.
struct ModalRequest {
  enum Kind { Form, MessageBox, ErrorDialog };
  Kind kind;
  TForm* form;          // the form shown modally, or nullptr
  std::string text;     // message box or error dialog text
  std::string caption;  // message box caption
};

class TApplication {
 public:
  void Initialize();  // gtk_init; the guard reports through the error dialog from now on
  // Constructs the form into its variable; the first form becomes the main form.
  template <class T>
  void CreateForm(T*& variable) {
    variable = new T();
    Register(variable);
  }
  void Run();        // shows the main form and runs the main loop until it is closed
  void Terminate();  // ends every running loop; Run returns
  bool Terminated() const { return terminated_; }
  // What the program's exit status should be: 1 once the error dialog's Cancel ended it.
  int ExitCode() const { return exitCode_; }
  TForm* MainForm() const { return mainForm_; }
  // Serves waiting events without blocking.
  void ProcessMessages();

  // A modal box with the text, the caption and an OK button only; no icon.
  // Runs a nested loop (timers and sockets go on). Returns mrOk.
  int MessageBox(const std::string& text, const std::string& caption);

  // The standard error dialog: the message, OK to go on, Cancel to end the program
  // (Terminate, with ExitCode 1). Its close box goes on, as OK does. While it is
  // open, further errors end their handlers without a second dialog.
  void ShowException(const std::string& message);

  // Test hook: told when a modal window, message box or error dialog opens, from
  // inside its nested loop; it may answer at once or later with CloseModal.
  std::function<void(const ModalRequest&)> OnModal;
  // Closes the innermost open modal window or box with the result.
  void CloseModal(int result);
  int ModalDepth() const { return modalDepth_; }

  // Releases the forms in reverse order of creation.
  void ReleaseForms();

 private:
  void Register(TForm* form);
  // Runs the nested loop of the modal window (a form or a box) until it is answered; returns
  // the answer.
  int RunModal(ModalRequest request, GtkWidget* window);
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  bool initialized_ = false;
  bool terminated_ = false;
  int exitCode_ = 0;
  int modalDepth_ = 0;
  friend class TForm;
  friend class ModalScope;
};

extern TApplication Application;
