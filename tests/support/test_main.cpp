// Main of every test executable without a main of its own: the locale comes from the
// environment, as the program's comes from GTK, so that a run under a decimal-comma locale
// reaches the pure code too.
#include <gtest/gtest.h>

#include "test_locale.h"

int main(int argc, char** argv) {
  TakeLocaleFromEnvironment();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
