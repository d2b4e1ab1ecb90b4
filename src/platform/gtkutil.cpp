// Byte strings to GTK text, colours, fonts and event fields.
#include "platform/gtkutil.h"

#include <vector>

namespace {

// Length of the valid UTF-8 sequence at bytes[i], 0 when the byte starts none.
size_t SequenceLength(const std::string& bytes, size_t i) {
  // A NUL byte counts as starting no sequence, so both converters spell it out instead of passing
  // a byte that would end a C string.
  unsigned char c = static_cast<unsigned char>(bytes[i]);
  if (c == 0) return 0;
  if (c < 0x80) return 1;
  // GLib gives -1 for an invalid sequence and -2 for one cut off by the end of the buffer; either
  // way the byte is read as a lone byte.
  gunichar u = g_utf8_get_char_validated(bytes.data() + i, static_cast<gssize>(bytes.size() - i));
  if (u == static_cast<gunichar>(-1) || u == static_cast<gunichar>(-2)) return 0;
  // The sequence is known to be valid here, so its length follows from its first byte alone.
  return static_cast<size_t>(g_utf8_skip[c]);
}

const char* const kDataKey = "radar-control";

}  // namespace

std::string ToUtf8(const std::string& bytes) {
  // Valid text comes back unchanged. GLib also rejects any NUL byte within the given length, so a
  // NUL always reaches the loop below.
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return bytes;
  std::string out;
  // A byte outside a valid sequence grows to two bytes (three for NUL), so this is only a first
  // guess at the size.
  out.reserve(bytes.size() * 2);
  size_t i = 0;
  while (i < bytes.size()) {
    size_t n = SequenceLength(bytes, i);
    if (n > 0) {
      out.append(bytes, i, n);
      i += n;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) {
      out += "\xEF\xBF\xBD";
    } else {
      // The byte's value is encoded as a two-byte character; e.g. 0xE9 gives 0xC3 (0xC0 | 3) and
      // 0xA9 (0x80 | 0x29).
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    ++i;
  }
  return out;
}

std::string ToUtf8Line(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  size_t i = 0;
  while (i < bytes.size()) {
    size_t n = SequenceLength(bytes, i);
    // A byte that starts no valid sequence stands for the Latin-1 character of its value.
    gunichar c = n > 0 ? g_utf8_get_char(bytes.data() + i) : static_cast<unsigned char>(bytes[i]);
    // Adding 0x40 gives the caret letter: a newline 0x0A becomes "^J", and NUL, read as a lone
    // byte of value 0, becomes "^@".
    if (c < 0x20) {
      out += '^';
      out += static_cast<char>(c + 0x40);
    } else if (c == 0x7F) {
      out += "^?";
    } else if (c >= 0x80 && c < 0xA0) {
      out += "M-^";
      out += static_cast<char>(c - 0x80 + 0x40);
    } else if (c == 0x2028 || c == 0x2029) {
      out += "\xC2\xB6";
    } else if (n > 0) {
      out.append(bytes, i, n);
    } else {
      // Any other lone byte is encoded as its Latin-1 character, as in ToUtf8.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    i += n > 0 ? n : 1;
  }
  return out;
}

// Each valid sequence and each lone byte counts as one character; e.g. "a\xE9b" with charOffset 2
// gives byte 2. An offset past the end gives the byte length.
int CharToByteOffset(const std::string& bytes, int charOffset) {
  size_t i = 0;
  for (int k = 0; k < charOffset && i < bytes.size(); ++k) {
    size_t n = SequenceLength(bytes, i);
    i += n > 0 ? n : 1;
  }
  return static_cast<int>(i);
}

// A byte offset inside a multi-byte sequence counts that whole character; e.g. "\xC3\xA9x" with
// byteOffset 1 gives 1.
int ByteToCharOffset(const std::string& bytes, int byteOffset) {
  size_t i = 0;
  int k = 0;
  while (i < bytes.size() && static_cast<int>(i) < byteOffset) {
    size_t n = SequenceLength(bytes, i);
    i += n > 0 ? n : 1;
    ++k;
  }
  return k;
}

GdkColor ToGdkColor(TColor color) {
  int r, g, b;
  ColorToRgb(color, r, g, b);
  GdkColor c;
  c.pixel = 0;
  // Multiplying by 257 spreads 0..255 over GDK's 16-bit range: 255 * 257 = 65535.
  c.red = static_cast<guint16>(r * 257);
  c.green = static_cast<guint16>(g * 257);
  c.blue = static_cast<guint16>(b * 257);
  return c;
}

UniqueFontDescription NewFontDescription(const TFont& font) {
  UniqueFontDescription desc(pango_font_description_new());
  // An empty name or a size of zero or less falls back to TFont's own defaults.
  pango_font_description_set_family(desc.get(), font.Name.empty() ? "Sans" : font.Name.c_str());
  pango_font_description_set_size(desc.get(), (font.Size > 0 ? font.Size : 8) * PANGO_SCALE);
  pango_font_description_set_weight(desc.get(),
                                    font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return desc;
}

TShiftState ShiftFromGdk(guint state) {
  TShiftState s = 0;
  if (state & GDK_SHIFT_MASK) s |= ssShift;
  if (state & GDK_CONTROL_MASK) s |= ssCtrl;
  if (state & GDK_MOD1_MASK) s |= ssAlt;
  if (state & GDK_BUTTON1_MASK) s |= ssLeft;
  if (state & GDK_BUTTON2_MASK) s |= ssMiddle;
  if (state & GDK_BUTTON3_MASK) s |= ssRight;
  return s;
}

bool ButtonFromGdk(guint button, TMouseButton& result) {
  switch (button) {
    case 1:
      result = mbLeft;
      return true;
    case 2:
      result = mbMiddle;
      return true;
    case 3:
      result = mbRight;
      return true;
    default:
      return false;
  }
}

void BindControl(GtkWidget* widget, TControl* control) {
  // Only the raw pointer is stored; no reference is taken on the control.
  g_object_set_data(G_OBJECT(widget), kDataKey, control);
}

TControl* ControlOfWidget(GtkWidget* widget) {
  // The search climbs from the widget through its parents, so an inner child widget of a control
  // still finds that control.
  for (GtkWidget* w = widget; w != nullptr; w = gtk_widget_get_parent(w)) {
    if (void* p = g_object_get_data(G_OBJECT(w), kDataKey)) return static_cast<TControl*>(p);
  }
  return nullptr;
}
