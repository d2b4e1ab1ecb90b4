/*
 * Switches the process-wide C locale for tests: once from the environment at start, or for a scope
 * to the first candidate that can be set, whose decimal point is then checked through localeconv.
 */
#include "test_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

void TakeLocaleFromEnvironment() {
  if (std::setlocale(LC_ALL, "") == nullptr) {
    std::fprintf(stderr,
                 "warning: the locale that the environment names is not installed; the tests "
                 "run in \"C\"\n");
  }
}

DecimalCommaLocale::DecimalCommaLocale(std::initializer_list<const char*> candidates)
    : previous_(std::setlocale(LC_ALL, nullptr)) {
  const char* set = nullptr;
  for (const char* name : candidates) {
    set = std::setlocale(LC_ALL, name);
    if (set != nullptr) break;
  }
  // With no candidate set, the locale stays as it was.
  if (set == nullptr) {
    ADD_FAILURE() << "no locale with a decimal comma is installed (scripts/setup.sh installs "
                     "de_DE.UTF-8)";
    return;
  }
  const std::string point = std::localeconv()->decimal_point;
  if (point != ",") {
    ADD_FAILURE() << "the locale " << set << " writes \"" << point << "\", not a decimal comma";
  }
}

DecimalCommaLocale::~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
