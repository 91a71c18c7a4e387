// The table from SDL scancodes to virtual-key numbers (US layout).
#include "window/VirtualKeys.h"

#include <array>
#include <cstdint>

#include <SDL_scancode.h>

namespace moxtrell {

namespace {

// Named because IsSystemKey tests these two values, and the table gives both Alt keys kAlt.
constexpr int kAlt = 18;
constexpr int kF10 = 121;

// One fixed mapping; uint8_t holds every value used, the largest being 248.
struct KeyPair {
  SDL_Scancode scancode;
  uint8_t virtual_key;
};

// Keys whose virtual key does not depend on Num Lock. Both Shift keys are 16, both Control
// keys 17 and both Alt keys 18, as key messages carry them.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 8},     {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_CLEAR, 12},        {SDL_SCANCODE_KP_CLEAR, 12},
    {SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_RETURN2, 13},
    {SDL_SCANCODE_KP_ENTER, 13},     {SDL_SCANCODE_LSHIFT, 16},
    {SDL_SCANCODE_RSHIFT, 16},       {SDL_SCANCODE_LCTRL, 17},
    {SDL_SCANCODE_RCTRL, 17},        {SDL_SCANCODE_LALT, kAlt},
    {SDL_SCANCODE_RALT, kAlt},       {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_CAPSLOCK, 20},     {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_SPACE, 32},        {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},     {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},         {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_UP, 38},           {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},         {SDL_SCANCODE_SELECT, 41},
    {SDL_SCANCODE_EXECUTE, 43},      {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},       {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_HELP, 47},         {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},         {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_MENU, 93},         {SDL_SCANCODE_SLEEP, 95},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_SEPARATOR, 108},   {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},  {SDL_SCANCODE_AC_BACK, 166},
    {SDL_SCANCODE_AC_FORWARD, 167},  {SDL_SCANCODE_AC_REFRESH, 168},
    {SDL_SCANCODE_AC_STOP, 169},     {SDL_SCANCODE_AC_SEARCH, 170},
    {SDL_SCANCODE_AC_BOOKMARKS, 171}, {SDL_SCANCODE_AC_HOME, 172},
    {SDL_SCANCODE_MUTE, 173},        {SDL_SCANCODE_AUDIOMUTE, 173},
    {SDL_SCANCODE_VOLUMEDOWN, 174},  {SDL_SCANCODE_VOLUMEUP, 175},
    {SDL_SCANCODE_AUDIONEXT, 176},   {SDL_SCANCODE_AUDIOPREV, 177},
    {SDL_SCANCODE_AUDIOSTOP, 178},   {SDL_SCANCODE_AUDIOPLAY, 179},
    {SDL_SCANCODE_MAIL, 180},        {SDL_SCANCODE_MEDIASELECT, 181},
    {SDL_SCANCODE_COMPUTER, 182},    {SDL_SCANCODE_CALCULATOR, 183},
    {SDL_SCANCODE_SEMICOLON, 186},   {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},       {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},      {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},       {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},   {SDL_SCANCODE_NONUSHASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226}, {SDL_SCANCODE_CRSEL, 247},
    {SDL_SCANCODE_EXSEL, 248},
};

// The number pad in scancode order 1-9, 0 and the decimal point: with Num Lock on, and off.
constexpr SDL_Scancode kPadKeys[] = {
    SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8,
    SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_PERIOD};
// Index-aligned with kPadKeys: for example KP_0 is index 9, giving 96 with Num Lock and 45
// without.
constexpr uint8_t kPadWithNumLock[] = {97, 98, 99, 100, 101, 102, 103, 104, 105, 96, 110};
// Without Num Lock each pad key takes the same number as the key it doubles. For example KP_0
// gives 45, the number INSERT has in kKeys, and KP_PERIOD gives 46, the same as DELETE.
constexpr uint8_t kPadWithoutNumLock[] = {35, 40, 34, 37, 12, 39, 36, 38, 33, 45, 46};

using KeyTable = std::array<uint8_t, SDL_NUM_SCANCODES>;

// Fills one full scancode-indexed array. It writes letters, the digit row, F-keys, the fixed pairs
// and then the pad for the given Num Lock state.
KeyTable BuildTable(const bool& num_lock) {
  // Value-initialised to zeros, so every scancode not written below maps to 0, meaning no virtual
  // key.
  KeyTable table{};
  for (int i = 0; i < 26; ++i) {
    // SDL_SCANCODE_A to Z are consecutive, so A + 2 (C) gets 'C'.
    table[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
  }
  // SDL orders the digit row 1 to 9, then 0.
  for (int i = 0; i < 9; ++i) {
    // For example i = 4 is SDL_SCANCODE_5 and gets '5'.
    table[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
  }
  table[SDL_SCANCODE_0] = '0';
  for (int i = 0; i < 12; ++i) {
    // F1 to F12 are consecutive in SDL, so F5 (i = 4) gets 116. Likewise F13 + 11 (F24) gets 135
    // on the next line.
    table[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(112 + i);
    table[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(124 + i);
  }
  for (const KeyPair& pair : kKeys) {
    table[pair.scancode] = pair.virtual_key;
  }
  // The Num Lock state chooses only the pad's eleven entries; every other entry is the same in
  // both tables.
  const uint8_t* pad = num_lock ? kPadWithNumLock : kPadWithoutNumLock;
  // The count comes from kPadKeys, which both value arrays match in length (11).
  for (size_t i = 0; i < sizeof(kPadKeys) / sizeof(kPadKeys[0]); ++i) {
    table[kPadKeys[i]] = pad[i];
  }
  return table;
}

}  // namespace

int VirtualKeyFromScancode(const int& scancode, const bool& num_lock) {
  // Both tables are built once, on the first call, as function-local statics. Each later call is
  // one bounds check and one array read.
  static const KeyTable with_num_lock = BuildTable(true);
  static const KeyTable without_num_lock = BuildTable(false);
  // Negative or too-large scancodes would index past the array, so they return 0 like an unmapped
  // key.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
    return 0;
  }
  return (num_lock ? with_num_lock : without_num_lock)[scancode];
}

bool IsSystemKey(const int& virtual_key, const bool& down, const bool& alt_held) {
  // Alt and F10 count as system keys whether they go up or down.
  if (virtual_key == kAlt || virtual_key == kF10) {
    return true;
  }
  // Otherwise only a press with Alt held counts. For example 'A' down with Alt gives true, but 'A'
  // up with Alt gives false.
  return down && alt_held;
}

}  // namespace moxtrell
