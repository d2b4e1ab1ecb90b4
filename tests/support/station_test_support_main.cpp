// Main of a window-test executable: the application object; each test's fixture (StationTest)
// makes the units and windows.
#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/application.h"
#include "test_locale.h"

int main(int argc, char** argv) {
  // As GTK would at its start, but said plainly: the tests run in the environment's locale.
  TakeLocaleFromEnvironment();
  testing::InitGoogleTest(&argc, argv);
  // A death test runs in a fresh copy of this executable, which makes its own windows.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Application.Initialize();
  const int status = RUN_ALL_TESTS();
  FinalizeUnits();
  Application.ReleaseForms();
  return status;
}
