// The table from SDL scancodes to virtual keys, and which key messages are system-key messages.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include "input/Keyboard.h"
#include "window/VirtualKeys.h"

namespace moxtrell {
namespace {

// A scancode, the virtual key expected for it, and the name Keyboard::KeyName gives that key.
struct KeyCase {
  SDL_Scancode scancode;
  int virtual_key;
  const char* name;
};

// Keys off the number pad map to the same virtual key whatever the Num Lock state; left and right
// Shift, Control and Alt share one key each, as do Return and the pad's Enter.
TEST(VirtualKeys, KeysIndependentOfNumLock) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 65, "A"},          {SDL_SCANCODE_Z, 90, "Z"},
      {SDL_SCANCODE_1, 49, "1"},          {SDL_SCANCODE_9, 57, "9"},
      {SDL_SCANCODE_0, 48, "0"},          {SDL_SCANCODE_RETURN, 13, "Enter"},
      {SDL_SCANCODE_KP_ENTER, 13, "Enter"}, {SDL_SCANCODE_ESCAPE, 27, "Escape"},
      {SDL_SCANCODE_BACKSPACE, 8, "Backspace"}, {SDL_SCANCODE_TAB, 9, "Tab"},
      {SDL_SCANCODE_SPACE, 32, "Space"},  {SDL_SCANCODE_LSHIFT, 16, "Shift"},
      {SDL_SCANCODE_RSHIFT, 16, "Shift"}, {SDL_SCANCODE_LCTRL, 17, "Control"},
      {SDL_SCANCODE_RCTRL, 17, "Control"}, {SDL_SCANCODE_LALT, 18, "Alt"},
      {SDL_SCANCODE_RALT, 18, "Alt"},     {SDL_SCANCODE_PAUSE, 19, "Pause"},
      {SDL_SCANCODE_CAPSLOCK, 20, "Caps Lock"}, {SDL_SCANCODE_PAGEUP, 33, "Page Up"},
      {SDL_SCANCODE_PAGEDOWN, 34, "Page Down"}, {SDL_SCANCODE_END, 35, "End"},
      {SDL_SCANCODE_HOME, 36, "Home"},    {SDL_SCANCODE_LEFT, 37, "Left"},
      {SDL_SCANCODE_UP, 38, "Up"},        {SDL_SCANCODE_RIGHT, 39, "Right"},
      {SDL_SCANCODE_DOWN, 40, "Down"},    {SDL_SCANCODE_PRINTSCREEN, 44, "Print Screen"},
      {SDL_SCANCODE_INSERT, 45, "Insert"}, {SDL_SCANCODE_DELETE, 46, "Delete"},
      {SDL_SCANCODE_LGUI, 91, "Left Windows"}, {SDL_SCANCODE_RGUI, 92, "Right Windows"},
      {SDL_SCANCODE_APPLICATION, 93, "Applications"}, {SDL_SCANCODE_KP_MULTIPLY, 106, "Multiply"},
      {SDL_SCANCODE_KP_PLUS, 107, "Plus"}, {SDL_SCANCODE_KP_MINUS, 109, "Minus"},
      {SDL_SCANCODE_KP_DIVIDE, 111, "Divide"}, {SDL_SCANCODE_F1, 112, "F1"},
      {SDL_SCANCODE_F10, 121, "F10"},     {SDL_SCANCODE_F12, 123, "F12"},
      {SDL_SCANCODE_F13, 124, "F13"},     {SDL_SCANCODE_F24, 135, "F24"},
      {SDL_SCANCODE_NUMLOCKCLEAR, 144, "Numlock"}, {SDL_SCANCODE_SCROLLLOCK, 145, "Scroll Lock"},
      {SDL_SCANCODE_AC_BOOKMARKS, 171, "Browser Fave"}, {SDL_SCANCODE_AUDIOMUTE, 173, "Volume Mute"},
      {SDL_SCANCODE_AUDIOPLAY, 179, "Play Pause"}, {SDL_SCANCODE_SEMICOLON, 186, "OEM1"},
      {SDL_SCANCODE_EQUALS, 187, "OEM Plus"}, {SDL_SCANCODE_COMMA, 188, "OEM Comma"},
      {SDL_SCANCODE_MINUS, 189, "OEM Minus"}, {SDL_SCANCODE_PERIOD, 190, "OEM Period"},
      {SDL_SCANCODE_SLASH, 191, "OEM2"},  {SDL_SCANCODE_GRAVE, 192, "OEM3"},
      {SDL_SCANCODE_LEFTBRACKET, 219, "OEM4"}, {SDL_SCANCODE_BACKSLASH, 220, "OEM5"},
      {SDL_SCANCODE_RIGHTBRACKET, 221, "OEM6"}, {SDL_SCANCODE_APOSTROPHE, 222, "OEM7"},
      {SDL_SCANCODE_NONUSBACKSLASH, 226, "OEM102"},
  };
  for (const KeyCase& key : cases) {
    for (bool num_lock : {false, true}) {
      // Each case is checked with Num Lock off and on.
      EXPECT_EQ(VirtualKeyFromScancode(key.scancode, num_lock), key.virtual_key)
          << "scancode " << key.scancode << ", num lock " << num_lock;
    }
    // Checked once per case, as the name depends only on the virtual key.
    EXPECT_EQ(Keyboard::KeyName(key.virtual_key), key.name) << "scancode " << key.scancode;
  }
}

// Number pad keys give one set of virtual keys with Num Lock on and navigation keys without it.
TEST(VirtualKeys, NumberPadFollowsNumLock) {
  const SDL_Scancode pad[] = {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_5,
                              SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_PERIOD};
  const int with_num_lock[] = {96, 97, 101, 104, 105, 110};
  const int without_num_lock[] = {45, 35, 12, 38, 33, 46};  // Insert, End, Clear, Up, Page Up, Delete
  // The element count of pad, six, also bounds the two expected arrays, so all three must stay the
  // same length and in the same order.
  for (size_t i = 0; i < sizeof(pad) / sizeof(pad[0]); ++i) {
    EXPECT_EQ(VirtualKeyFromScancode(pad[i], true), with_num_lock[i]) << "scancode " << pad[i];
    EXPECT_EQ(VirtualKeyFromScancode(pad[i], false), without_num_lock[i]) << "scancode " << pad[i];
  }
}

// Scancodes with no virtual key, and values below zero or at and above SDL_NUM_SCANCODES, are all
// expected to give 0 rather than a table read.
TEST(VirtualKeys, KeysWithoutAVirtualKeyAndOutOfRangeScancodes) {
  for (int scancode : {0, static_cast<int>(SDL_SCANCODE_POWER), static_cast<int>(SDL_SCANCODE_KP_EQUALS),
                       -1, static_cast<int>(SDL_NUM_SCANCODES), 100000}) {
    EXPECT_EQ(VirtualKeyFromScancode(scancode, true), 0) << "scancode " << scancode;
  }
}

// Any non-zero key a scancode gives, in either Num Lock state, must be a code Keyboard accepts and
// has a name for, so adding a mapping without a Keyboard entry fails here.
TEST(VirtualKeys, EveryMappedKeyHasAStateEntry) {
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    for (bool num_lock : {false, true}) {
      const int key = VirtualKeyFromScancode(scancode, num_lock);
      EXPECT_TRUE(key == 0 || (Keyboard::ValidCode(key) && Keyboard::KeyName(key) != "unknown"))
          << "scancode " << scancode << " gives " << key;
    }
  }
}

// Whether a key message counts as a system-key message, given the key, whether it is a press and
// whether Alt is held.
TEST(VirtualKeys, SystemKeys) {
  struct Case {
    int key;
    bool down;
    bool alt_held;
    bool system;
  };
  // Alt (18) and F10 (121) are system keys down or up; A (65) is one only when pressed with Alt
  // held, not when released; Shift (16) and Control (17) never are.
  const Case cases[] = {
      {18, true, false, true},   {18, false, true, true},  {121, true, false, true},
      {121, false, false, true}, {65, true, true, true},   {65, false, true, false},
      {65, true, false, false},  {16, true, false, false}, {17, false, false, false},
  };
  for (const Case& c : cases) {
    // Every field is streamed on failure, since a case is told apart only by its flags.
    EXPECT_EQ(IsSystemKey(c.key, c.down, c.alt_held), c.system)
        << "key " << c.key << ", down " << c.down << ", alt held " << c.alt_held;
  }
}

}  // namespace
}  // namespace moxtrell
