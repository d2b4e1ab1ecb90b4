// The component layer's own helpers between our byte strings and GTK (not for window code).
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/controls.h"
#include "rtl/freewith.h"

// unique_ptr owners of the toolkit's plain (not reference-counted) objects.
using UniqueCairo = std::unique_ptr<cairo_t, FreeWith<cairo_destroy>>;
using UniqueFontDescription =
    std::unique_ptr<PangoFontDescription, FreeWith<pango_font_description_free>>;
using UniqueTreePath = std::unique_ptr<GtkTreePath, FreeWith<gtk_tree_path_free>>;
using UniqueText = std::unique_ptr<gchar, FreeWith<g_free>>;       // a string GLib allocated
using UniqueList = std::unique_ptr<GList, FreeWith<g_list_free>>;  // the list, not its items

// Text as GTK needs it: valid UTF-8 stays as it is, every byte that is not part
// of a valid UTF-8 sequence is shown as the Latin-1 character of that value
// (a NUL byte as U+FFFD, since GTK takes C strings).
std::string ToUtf8(const std::string& bytes);

// One line of a list or a memo as GTK shows it: as ToUtf8, but every character that would
// break the line or has no glyph is spelled out as `cat -v` does (a control character as
// "^J", DEL as "^?", a C1 control as "M-^E"), and a line or paragraph separator is shown as
// "¶". So a line of any bytes stays one line of the same height.
std::string ToUtf8Line(const std::string& bytes);

// Positions in the shown text (characters, as GTK counts them) and in the
// original bytes, with the same reading of each byte as ToUtf8.
int CharToByteOffset(const std::string& bytes, int charOffset);
int ByteToCharOffset(const std::string& bytes, int byteOffset);

GdkColor ToGdkColor(TColor color);
// A Pango description of the font (size in points).
UniqueFontDescription NewFontDescription(const TFont& font);

TShiftState ShiftFromGdk(guint state);
// False for buttons the component layer does not know (4 and up).
bool ButtonFromGdk(guint button, TMouseButton& result);

// Every control's widget carries its object, so that a GTK widget leads back to it.
void BindControl(GtkWidget* widget, TControl* control);
TControl* ControlOfWidget(GtkWidget* widget);  // the widget or its nearest parent with a control

// The client area of a form or pane got its size from GTK.
struct LayoutSignals {
  static void Allocated(GtkWidget* widget, GtkAllocation* allocation, gpointer data);
};
