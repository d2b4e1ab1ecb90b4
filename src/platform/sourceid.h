// The owner of one source of the main loop (a timeout, an idle call, a watched socket), by id.
#pragma once

// The source is removed when its owner is destroyed or given another one. A source that ends
// itself (its callback returns FALSE) is let go with Release first: GLib may give its id to a
// new source, which the owner would then remove. Declared without GLib's headers, so that
// window code may hold one; the networking components use it too.
class SourceId {
 public:
  SourceId() = default;
  explicit SourceId(unsigned id) : id_(id) {}
  ~SourceId() { Remove(); }
  SourceId(SourceId&& other) noexcept;
  SourceId& operator=(SourceId&& other) noexcept;
  SourceId(const SourceId&) = delete;
  SourceId& operator=(const SourceId&) = delete;

  // Removes the source now, if there is one.
  void Remove();
  // The source ends by itself: its callback returns FALSE, or GLib has removed it.
  void Release() { id_ = 0; }
  unsigned Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  unsigned id_ = 0;
};
