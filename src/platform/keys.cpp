// GDK key values to the component library's virtual key codes, in one place.
#include "platform/keys.h"

#include <gdk/gdkkeysyms.h>

namespace {

// X keyboard hardware codes (evdev) of keys whose value depends on the layout.
constexpr unsigned kHwBackquote = 49;  // left of the 1 key
constexpr unsigned kHwDigit1 = 10;     // 1 .. 9, 0 are 10 .. 19

// The unshifted and shifted keyvals of one key give the same code, so Shift never changes the key
// code; an unknown keyval gives 0.
Word OemFromKeyval(unsigned keyval) {
  switch (keyval) {
    case GDK_KEY_semicolon:
    case GDK_KEY_colon:
      return 186;
    case GDK_KEY_equal:
    case GDK_KEY_plus:
      return 187;
    case GDK_KEY_comma:
    case GDK_KEY_less:
      return 188;
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
      return 189;
    case GDK_KEY_period:
    case GDK_KEY_greater:
      return 190;
    case GDK_KEY_slash:
    case GDK_KEY_question:
      return 191;
    case GDK_KEY_grave:
    case GDK_KEY_asciitilde:
    case GDK_KEY_dead_grave:
      return VK_OEM_3;
    case GDK_KEY_bracketleft:
    case GDK_KEY_braceleft:
      return 219;
    case GDK_KEY_backslash:
    case GDK_KEY_bar:
      return 220;
    case GDK_KEY_bracketright:
    case GDK_KEY_braceright:
      return 221;
    case GDK_KEY_apostrophe:
    case GDK_KEY_quotedbl:
      return 222;
    default:
      return 0;
  }
}

}  // namespace

// The hardware check comes first, so no layout can change what the backquote key reports.
Word KeyCodeFromGdk(unsigned keyval, unsigned hardwareKeycode) {
  // The backquote key gives other characters on other layouts (a semicolon on
  // the Czech one); its place on the keyboard is what the station binds.
  if (hardwareKeycode == kHwBackquote) return VK_OEM_3;

  // Lower-case letters are folded to the upper-case codes; e.g. GDK_KEY_c gives 'A' + 2 = 'C'.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
    return static_cast<Word>('A' + (keyval - GDK_KEY_a));
  // GDK's upper-case letter and digit keyvals equal their ASCII codes, which are also the key
  // codes.
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<Word>(keyval);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<Word>(keyval);
  // The F keys are contiguous on both sides; e.g. F5 gives VK_F1 + 4 = 116.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
    return static_cast<Word>(VK_F1 + (keyval - GDK_KEY_F1));
  // Keypad digits arrive as KP_0..KP_9 only while Num Lock is on; otherwise the same keys come as
  // KP_Home, KP_Up and so on, handled below.
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
    return static_cast<Word>(VK_NUMPAD0 + (keyval - GDK_KEY_KP_0));
  }

  switch (keyval) {
    case GDK_KEY_BackSpace:
      return VK_BACK;
    case GDK_KEY_Tab:
    // Shift+Tab reports ISO_Left_Tab, which still has to be the Tab key.
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
      return VK_TAB;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return VK_RETURN;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
    // AltGr (ISO_Level3_Shift) is reported as the same key as Alt.
    case GDK_KEY_ISO_Level3_Shift:
      return VK_MENU;
    case GDK_KEY_Escape:
      return VK_ESCAPE;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
      return VK_SPACE;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      return VK_PRIOR;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      return VK_NEXT;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return VK_END;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return VK_HOME;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return VK_LEFT;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return VK_UP;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return VK_RIGHT;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return VK_DOWN;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert:
      return VK_INSERT;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
      return VK_DELETE;
    case GDK_KEY_KP_Multiply:
      return VK_MULTIPLY;
    case GDK_KEY_KP_Add:
      return VK_ADD;
    case GDK_KEY_KP_Subtract:
      return VK_SUBTRACT;
    case GDK_KEY_KP_Decimal:
    case GDK_KEY_KP_Separator:
      return VK_DECIMAL;
    case GDK_KEY_KP_Divide:
      return VK_DIVIDE;
    default:
      break;
  }

  // The number row gives letters with accents without Shift on some layouts.
  if (hardwareKeycode >= kHwDigit1 && hardwareKeycode <= kHwDigit1 + 9) {
    unsigned k = hardwareKeycode - kHwDigit1;
    // The 0 key sits after 9, so k = 9 (hardware code 19) gives '0'.
    return static_cast<Word>(k == 9 ? '0' : '1' + k);
  }
  // Everything else is punctuation by keyval, or 0.
  return OemFromKeyval(keyval);
}
