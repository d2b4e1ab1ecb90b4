// Main of a window-test executable: the station's units and windows as the program makes them.
#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A death test runs in a fresh copy of this executable, which makes its own windows.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  InitializeUnits();
  Application.Initialize();
  CreateWindows();
  const int status = RUN_ALL_TESTS();
  FinalizeUnits();
  Application.ReleaseForms();
  return status;
}
