// A name resolver of the test's own in place of GLib's: no name server is ever asked.
#pragma once

#include <map>
#include <memory>
#include <string>

// While it lives, GLib's default resolver answers from a table: a name given to Answer
// resolves to its address, a name given to Fail does not resolve, and any other name never
// answers until its lookup is cancelled (a dead name server). Lookups answer from the main
// loop, as GLib's do; a blocking lookup waits two seconds and fails, so that code which
// should not block shows it. GLib itself answers dotted addresses and "localhost".
class FakeResolver {
 public:
  FakeResolver();
  ~FakeResolver();  // GLib's resolver again; lookups still waiting fail
  FakeResolver(const FakeResolver&) = delete;
  FakeResolver& operator=(const FakeResolver&) = delete;

  void Answer(const std::string& name, const std::string& dottedAddress);
  void Fail(const std::string& name);
  // Lookups asked for the name so far.
  int Lookups(const std::string& name) const;
  // Lookups that have not answered yet.
  int Waiting() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};
