// GDK key values and hardware codes to the component library's key codes.
#include "platform/keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

TEST(KeyCodeFromGdk, MapsTheKeysTheStationUses) {
  struct Case {
    unsigned keyval, hw;
    Word vk;
  } cases[] = {
      {GDK_KEY_Return, 36, VK_RETURN},
      {GDK_KEY_KP_Enter, 104, VK_RETURN},
      {GDK_KEY_Tab, 23, VK_TAB},
      {GDK_KEY_ISO_Left_Tab, 23, VK_TAB},  // Shift+Tab
      {GDK_KEY_Home, 110, VK_HOME},
      {GDK_KEY_Escape, 9, VK_ESCAPE},
      {GDK_KEY_KP_Add, 86, VK_ADD},
      {GDK_KEY_plus, 21, 187},  // the main keyboard's plus is not VK_ADD
      {GDK_KEY_F1, 67, VK_F1},
      {GDK_KEY_F5, 71, VK_F5},
      {GDK_KEY_F6, 72, VK_F6},
      {GDK_KEY_F9, 75, VK_F9},
      {GDK_KEY_F11, 95, VK_F11},
      {GDK_KEY_F12, 96, VK_F12},
      {GDK_KEY_grave, 49, VK_OEM_3},
      {GDK_KEY_asciitilde, 49, VK_OEM_3},  // with Shift
      {GDK_KEY_semicolon, 49, VK_OEM_3},   // the same key on a Czech layout
      {GDK_KEY_grave, 0, VK_OEM_3},
      {GDK_KEY_a, 38, 'A'},
      {GDK_KEY_Z, 52, 'Z'},
      {GDK_KEY_5, 14, '5'},
      {GDK_KEY_exclam, 10, '1'},  // Shift+1
      {GDK_KEY_ecaron, 11, '2'},  // the 2 key of a Czech layout
      {GDK_KEY_KP_0, 90, VK_NUMPAD0},
      {GDK_KEY_KP_Subtract, 82, VK_SUBTRACT},
      {GDK_KEY_Left, 113, VK_LEFT},
      {GDK_KEY_Delete, 119, VK_DELETE},
      {GDK_KEY_BackSpace, 22, VK_BACK},
      {GDK_KEY_space, 65, VK_SPACE},
      {GDK_KEY_Shift_L, 50, VK_SHIFT},
      {GDK_KEY_Control_R, 105, VK_CONTROL},
      {GDK_KEY_VoidSymbol, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeFromGdk(c.keyval, c.hw), c.vk) << std::hex << "keyval 0x" << c.keyval;
  }
}
