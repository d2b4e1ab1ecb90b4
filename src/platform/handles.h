// Owners of the toolkit's objects: one owner per widget, GObject and cairo surface.
#pragma once

#include <memory>
#include <utility>

// Declared without the toolkit's headers, so that window code may hold these owners.
typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;

namespace handles {
void* Ref(void* object);           // g_object_ref
void* RefSink(void* object);       // g_object_ref_sink
void Unref(void* object);          // g_object_unref
void DestroyWidget(void* widget);  // gtk_widget_destroy, then g_object_unref
}  // namespace handles

// One reference to a GObject, let go with `Drop`. How it was taken is said where it is made:
// Adopt takes over a reference the caller holds, Ref takes a new one, RefSink takes over the
// floating reference of a new object (a new reference when it has none).
template <class T, void (*Drop)(void*)>
class BasicRef {
 public:
  BasicRef() = default;
  static BasicRef Adopt(T* object) { return BasicRef(object); }
  static BasicRef Ref(T* object) { return BasicRef(static_cast<T*>(handles::Ref(object))); }
  static BasicRef RefSink(T* object) { return BasicRef(static_cast<T*>(handles::RefSink(object))); }
  ~BasicRef() { reset(); }
  BasicRef(BasicRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  BasicRef& operator=(BasicRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  BasicRef(const BasicRef&) = delete;
  BasicRef& operator=(const BasicRef&) = delete;

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    if (object_ != nullptr) Drop(std::exchange(object_, nullptr));
  }

 private:
  explicit BasicRef(T* object) : object_(object) {}
  T* object_ = nullptr;
};

template <class T>
using ObjectRef = BasicRef<T, handles::Unref>;

// The owner of a widget: letting go destroys it first (it leaves its parent and its window,
// its signal handlers are cut), so that no container keeps a widget alive that we gave up.
using WidgetRef = BasicRef<GtkWidget, handles::DestroyWidget>;

struct CairoSurfaceDestroy {
  void operator()(cairo_surface_t* surface) const;
};
using UniqueSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;
