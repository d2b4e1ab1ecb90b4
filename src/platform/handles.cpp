// The owners' calls into GObject, GTK and cairo.
#include "platform/handles.h"

#include <cairo.h>
#include <gtk/gtk.h>

namespace handles {

// A null object passes through, so an owner can wrap the result of a creation that gave nothing.
void* Ref(void* object) { return object != nullptr ? g_object_ref(object) : nullptr; }

void* RefSink(void* object) { return object != nullptr ? g_object_ref_sink(object) : nullptr; }

void Unref(void* object) { g_object_unref(object); }

// The widget is destroyed first and only then is the owner's own reference dropped.
void DestroyWidget(void* widget) {
  gtk_widget_destroy(GTK_WIDGET(widget));
  g_object_unref(widget);
}

}  // namespace handles

void CairoSurfaceDestroy::operator()(cairo_surface_t* surface) const {
  cairo_surface_destroy(surface);
}
