// Runs the component-layer tests inside one GTK process (a display is needed: xvfb-run -a).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/application.h"
#include "test_locale.h"
#include "tests/platform/gtk_fixture.h"

namespace {

int warnings = 0;

GLogWriterOutput CountWarnings(GLogLevelFlags level, const GLogField* fields, gsize count,
                               gpointer data) {
  if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) ++warnings;
  return g_log_writer_standard_streams(level, fields, count, data);
}

}  // namespace

int GtkWarningCount() { return warnings; }

int main(int argc, char** argv) {
  TakeLocaleFromEnvironment();
  g_log_set_writer_func(CountWarnings, nullptr, nullptr);
  testing::InitGoogleTest(&argc, argv);
  // Death tests start the program afresh, so each child has its own display connection.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "test_platform needs an X display (run it under xvfb-run -a)\n");
    return 1;
  }
  Application.Initialize();
  return RUN_ALL_TESTS();
}
