// Shared helpers of the component-layer tests: a GTK main loop to pump, synthetic input, warnings.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "platform/application.h"

// Warnings and criticals GLib, GTK, GDK or Pango have logged since the start.
int GtkWarningCount();

// Serves the main loop for about `ms` milliseconds.
void PumpFor(int ms);
// Serves the main loop until `done` holds or `ms` milliseconds have passed; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, int ms = 3000);

// Waits until the widget is on the screen, then has GTK draw its whole window at once, so that a
// test of what drawing logs or shows does not depend on when GTK would have drawn by itself.
// Returns false when the widget never came on the screen.
bool DrawNow(GtkWidget* widget);

// Input as the X server would deliver it, through GTK's own event dispatch.
void SendKey(GtkWidget* window, guint keyval, guint hardwareKeycode, bool press, guint state = 0);
void SendButton(GtkWidget* widget, GdkWindow* window, GdkEventType type, guint button, int x,
                int y);
void SendDelete(GtkWidget* window);

// Every test of the layer: fails on any toolkit warning and releases the forms it made.
class GtkTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  int warningsBefore_ = 0;
};
