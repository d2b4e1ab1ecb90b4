// Removing main-loop sources by id.
#include "platform/sourceid.h"

#include <glib.h>

#include <utility>

SourceId::SourceId(SourceId&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

// Moving onto itself changes nothing. Otherwise the source held so far is removed, and other is
// left empty.
SourceId& SourceId::operator=(SourceId&& other) noexcept {
  if (this != &other) {
    Remove();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void SourceId::Remove() {
  // id_ is zeroed before g_source_remove runs.
  if (id_ != 0) g_source_remove(std::exchange(id_, 0));
}
