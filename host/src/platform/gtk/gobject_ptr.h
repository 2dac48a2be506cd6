#pragma once

#include <glib-object.h>
#include <gtk/gtk.h>

#include <memory>

namespace kelvo::gtk {

// Holds one reference to a GObject.
struct GObjectUnref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a new reference (or sinks a floating one).
template <typename T>
GObjectPtr<T> adopt(T* p) {
    if (p && g_object_is_floating(p)) g_object_ref_sink(p);
    return GObjectPtr<T>(p);
}

struct GFreeDeleter {
    void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

// A top-level widget: GTK keeps toplevels alive until they are destroyed, so ownership means
// destroying it.
struct WidgetDestroy {
    void operator()(GtkWidget* w) const {
        if (w) gtk_widget_destroy(w);
    }
};
using ToplevelPtr = std::unique_ptr<GtkWidget, WidgetDestroy>;

struct MainLoopUnref {
    void operator()(GMainLoop* l) const {
        if (l) g_main_loop_unref(l);
    }
};
using MainLoopPtr = std::unique_ptr<GMainLoop, MainLoopUnref>;

}  // namespace kelvo::gtk
