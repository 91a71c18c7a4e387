// Keyboard state: the queued key events applied once a frame, and the key names.
#include "input/Keyboard.h"

#include <array>
#include <initializer_list>

#include "core/SharedPtr.h"

namespace moxtrell {

namespace {

using NameTable = std::array<const char*, 256>;

// Gives each name in the list to the next code, starting at first and counting up by one; the
// calls in BuildNames keep every run within the 256 entries, the last ending exactly at 255.
void NameRange(NameTable& table, const int& first, std::initializer_list<const char*> names) {
  int code = first;
  for (const char* name : names) {
    table[code++] = name;
  }
}

NameTable BuildNames() {
  NameTable table;
  // Filling first makes every code no run covers read "unknown"; codes 10 and 11, for example,
  // fall between the runs at 8 and 12.
  table.fill("unknown");
  NameRange(table, 8, {"Backspace", "Tab"});
  NameRange(table, 12, {"Clear", "Enter"});
  NameRange(table, 16, {"Shift", "Control", "Alt", "Pause", "Caps Lock"});
  NameRange(table, 27, {"Escape"});
  NameRange(table, 32, {"Space", "Page Up", "Page Down", "End", "Home", "Left", "Up", "Right",
                        "Down", "Select", "Print", "Execute", "Print Screen", "Insert", "Delete",
                        "Help", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  NameRange(table, 65, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
                        "Left Windows", "Right Windows", "Applications"});
  NameRange(table, 95, {"Sleep", "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4",
                        "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9", "Multiply",
                        "Plus", "Seperator", "Minus", "Decimal", "Divide"});
  NameRange(table, 112, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
                         "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21",
                         "F22", "F23", "F24"});
  NameRange(table, 144, {"Numlock", "Scroll Lock"});
  NameRange(table, 160, {"Left Shift", "Right Shift", "Left Control", "Right Control",
                         "Left Menu", "Right Menu", "Browser Back", "Browser Forward",
                         "Browser Refresh", "Browser Stop", "Browser Search", "Browser Fave",
                         "Browser Home", "Volume Mute", "Volume Down", "Volume Up", "Next Track",
                         "Previous Track", "Stop Media", "Play Pause", "Mail", "Select Media",
                         "Launch App 1", "Launch App 2"});
  NameRange(table, 186, {"OEM1", "OEM Plus", "OEM Comma", "OEM Minus", "OEM Period", "OEM2",
                         "OEM3"});
  NameRange(table, 219, {"OEM4", "OEM5", "OEM6", "OEM7", "OEM8"});
  NameRange(table, 226, {"OEM102"});
  NameRange(table, 229, {"Process"});
  NameRange(table, 231, {"Packet"});
  NameRange(table, 246, {"Attn", "CrSel", "ExSel", "Erase EOF", "Play", "Zoom"});
  NameRange(table, 253, {"PA1", "OEM Clear", "None"});
  return table;
}

}  // namespace

// The object is made on the first call and kept by the function-local SharedPtr, so every call
// returns the same Keyboard.
Keyboard* Keyboard::Instance() {
  static SharedPtr<Keyboard> instance(AllocatedMemory::Construct<Keyboard>());
  return instance.get();
}

Keyboard::~Keyboard() {
  for (KeyState& state : states_) {
    state.pressed = false;
    state.released = false;
  }
}

// Only queues the event; no state changes until the next Update.
void Keyboard::ReceiveEvent(const KeyData& event) { queue_.push_back(event); }

// pressed and released are cleared before the queue is applied, so each lasts exactly one frame,
// while down carries over until an up event.
void Keyboard::Update() {
  for (KeyState& state : states_) {
    state.pressed = false;
    state.released = false;
  }
  while (!queue_.empty()) {
    const KeyData event = queue_.front();
    queue_.pop_front();
    // A code without a state entry is dropped whole, so it cannot become the last key either.
    if (!ValidCode(event.key)) {
      continue;
    }
    KeyState& state = states_[event.key];
    // pressed is set only when the key goes from up to down, so repeated down events while held do
    // not press it again but still move last_pressed_. Down, down, up in one frame leaves pressed
    // and released both true and down false.
    if (event.type == 0) {
      if (!state.down) {
        state.pressed = true;
      }
      state.down = true;
      last_pressed_ = event.key;
    } else if (event.type == 1) {
      state.down = false;
      state.released = true;
      last_released_ = event.key;
    }
  }
}

// ValidCode is tested first, so states_ is indexed only with 0-254.
bool Keyboard::is_pressed(const int& code) const { return ValidCode(code) && states_[code].pressed; }
bool Keyboard::is_down(const int& code) const { return ValidCode(code) && states_[code].down; }
bool Keyboard::is_released(const int& code) const {
  return ValidCode(code) && states_[code].released;
}

// The table is built once, on the first call. Unlike ValidCode this accepts 255, so kNoKey is
// named "None", the last name BuildNames writes.
std::string Keyboard::KeyName(const int& code) {
  static const NameTable names = BuildNames();
  if (code < 0 || code > 255) {
    return "unknown";
  }
  return names[code];
}

}  // namespace moxtrell
