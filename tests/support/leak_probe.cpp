// Loses strings made by g_strdup, as code of ours that forgets a g_free would: the sanitizer
// run's leak check must report them (tests/support/CMakeLists.txt).
#include <glib.h>

#include <cstdio>

namespace {

// Out of line, so that no copy of the pointer stays in main's frame for the check to find.
[[gnu::noinline]] void LoseOne() {
  char* text = g_strdup("a string nobody frees");
  std::puts(text);
}

}  // namespace

int main() {
  for (int i = 0; i < 16; ++i) LoseOne();
  return 0;
}
