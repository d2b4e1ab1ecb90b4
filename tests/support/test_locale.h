// The tests' locales: the one the environment names, and a decimal-comma locale for a scope.
#pragma once

#include <initializer_list>
#include <string>

// Sets the locale the environment names (LC_ALL, LC_NUMERIC, LANG ...), as every test main
// does first. When that locale is not installed, says so on stderr and stays in "C".
void TakeLocaleFromEnvironment();

// Switches the whole process to the first of the candidate locales that is installed, one
// that writes a decimal comma, for the life of the object; the locale before comes back at the
// end. When none can be set, or the one set writes no comma, the test fails (non-fatally): a
// test of decimal commas that silently ran in "C" would prove nothing.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale(std::initializer_list<const char*> candidates = {"de_DE.UTF-8", "de_DE.utf8",
                                                                      "cs_CZ.UTF-8"});
  ~DecimalCommaLocale();
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

 private:
  std::string previous_;
};
