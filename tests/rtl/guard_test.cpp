/*
 * GuardedCall runs a handler and passes the message of anything it throws to the reporter set with
 * SetGuardReporter; the fixture collects these reports and puts the earlier reporter back
 * afterwards.
 */
#include "rtl/guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/errors.h"

namespace {

class Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetGuardReporter returns the reporter it replaces; TearDown restores it, so later tests keep
    // the original.
    previous_ = SetGuardReporter([this](const std::string& m) { reported.push_back(m); });
  }
  void TearDown() override { SetGuardReporter(previous_); }
  std::vector<std::string> reported;

 private:
  GuardReporter previous_;
};

TEST_F(Guard, AnErrorEndsTheHandlerAndIsReportedOnce) {
  bool after = false;
  GuardedCall([&] {
    throw ConversionError("\"12a\" is an invalid integer");
    after = true;  // never reached
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(reported, std::vector<std::string>{"\"12a\" is an invalid integer"});

  GuardedCall([] {});
  EXPECT_EQ(reported.size(), 1u);
  // A thrown value that is no exception class still reaches the reporter, as "Unknown error".
  GuardedCall([] { throw 42; });
  EXPECT_EQ(reported.back(), "Unknown error");
}

TEST_F(Guard, AReporterThatThrowsDoesNotEscape) {
  SetGuardReporter([](const std::string&) { throw std::runtime_error("dialog failed"); });
  EXPECT_NO_THROW(GuardedCall([] { throw std::runtime_error("handler failed"); }));
}

}  // namespace
