// Keyboard state from queued key events, and the key names.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "input/Keyboard.h"

namespace moxtrell {
namespace {

// Send fills in only the event's type and key and queues it. In these tests type 0 is a key-down
// and type 1 a key-up. A queued event changes no state until the next Update.
void Send(Keyboard& keyboard, int type, int key) {
  KeyData event;
  event.type = type;
  event.key = key;
  keyboard.ReceiveEvent(event);
}

// Both edges of a press and release queued in one frame survive the Update: is_pressed and
// is_released are both true while is_down is false, so the state keeps each edge rather than only
// the net result.
TEST(Keyboard, PressAndReleaseBetweenTwoFrames) {
  Keyboard keyboard;
  Send(keyboard, 0, 65);
  Send(keyboard, 1, 65);
  EXPECT_FALSE(keyboard.is_pressed(65));  // nothing happens before the update
  keyboard.Update();
  EXPECT_TRUE(keyboard.is_pressed(65));
  EXPECT_TRUE(keyboard.is_released(65));
  EXPECT_FALSE(keyboard.is_down(65));
  EXPECT_EQ(keyboard.last_pressed(), 65);
  EXPECT_EQ(keyboard.last_released(), 65);
  // A second Update with an empty queue clears both edges.
  keyboard.Update();
  EXPECT_FALSE(keyboard.is_pressed(65));
  EXPECT_FALSE(keyboard.is_released(65));
}

// A key-down for a key that is already down, as auto-repeat sends, is not a new press. It still
// makes that key last_pressed again.
TEST(Keyboard, HeldKeyWithAutoRepeat) {
  Keyboard keyboard;
  Send(keyboard, 0, 32);
  keyboard.Update();
  EXPECT_TRUE(keyboard.is_pressed(32));
  EXPECT_TRUE(keyboard.is_down(32));
  Send(keyboard, 0, 65);
  keyboard.Update();
  EXPECT_EQ(keyboard.last_pressed(), 65);
  // The repeat of the held key sets it as the last pressed again, but not pressed.
  Send(keyboard, 0, 32);
  keyboard.Update();
  EXPECT_FALSE(keyboard.is_pressed(32));
  EXPECT_TRUE(keyboard.is_down(32));
  EXPECT_EQ(keyboard.last_pressed(), 32);
  // Releasing 32 leaves 65 down, since each code keeps its own state entry.
  Send(keyboard, 1, 32);
  keyboard.Update();
  EXPECT_TRUE(keyboard.is_released(32));
  EXPECT_FALSE(keyboard.is_down(32));
  EXPECT_TRUE(keyboard.is_down(65));
}

// Codes from 255 up and negative codes are ignored in events and give false in queries. Type 7 is
// neither down nor up, so key 65 stays up and both last keys stay kNoKey.
TEST(Keyboard, OutOfRangeCodesAndUnknownTypesChangeNothing) {
  Keyboard keyboard;
  EXPECT_EQ(keyboard.last_pressed(), Keyboard::kNoKey);
  EXPECT_EQ(keyboard.last_released(), Keyboard::kNoKey);
  // -2147483647 - 1 spells the smallest int, because the literal 2147483648 does not fit an int.
  for (int code : {255, 256, 1000, -1, -2147483647 - 1}) {
    Send(keyboard, 0, code);
    Send(keyboard, 1, code);
  }
  Send(keyboard, 7, 65);
  keyboard.Update();
  EXPECT_EQ(keyboard.last_pressed(), Keyboard::kNoKey);
  EXPECT_EQ(keyboard.last_released(), Keyboard::kNoKey);
  EXPECT_FALSE(keyboard.is_down(65));
  for (int code : {255, 1000, -1}) {
    EXPECT_FALSE(keyboard.is_down(code));
    EXPECT_FALSE(keyboard.is_pressed(code));
    EXPECT_FALSE(keyboard.is_released(code));
  }
  Send(keyboard, 0, 254);  // the highest code with a state entry
  keyboard.Update();
  EXPECT_TRUE(keyboard.is_down(254));
}

// KeyName covers a wider range than the state: 255 has a name of its own though it has no state
// entry, while 256 and negative codes give "unknown".
TEST(Keyboard, KeyNames) {
  const std::map<int, std::string> names = {
      {0, "unknown"},       {7, "unknown"},        {8, "Backspace"},     {12, "Clear"},
      {16, "Shift"},        {27, "Escape"},        {32, "Space"},        {33, "Page Up"},
      {34, "Page Down"},    {47, "Help"},          {48, "0"},            {57, "9"},
      {58, "unknown"},      {65, "A"},             {90, "Z"},            {93, "Applications"},
      {94, "unknown"},      {95, "Sleep"},         {96, "Numpad0"},      {105, "Numpad9"},
      {108, "Seperator"},   {111, "Divide"},       {112, "F1"},          {135, "F24"},
      {144, "Numlock"},     {145, "Scroll Lock"},  {160, "Left Shift"},  {165, "Right Menu"},
      {171, "Browser Fave"}, {183, "Launch App 2"}, {186, "OEM1"},       {192, "OEM3"},
      {219, "OEM4"},        {223, "OEM8"},         {226, "OEM102"},      {229, "Process"},
      {230, "unknown"},     {231, "Packet"},       {246, "Attn"},        {249, "Erase EOF"},
      {251, "Zoom"},        {252, "unknown"},      {253, "PA1"},         {254, "OEM Clear"},
      {255, "None"},        {256, "unknown"},      {-1, "unknown"},
  };
  // The map iterates in ascending code order, so failures are reported in that order.
  for (const auto& entry : names) {
    EXPECT_EQ(Keyboard::KeyName(entry.first), entry.second) << "code " << entry.first;
  }
}

// Every name other than "unknown" must belong to exactly one code in 0 to kKeyCount - 1.
TEST(Keyboard, NamesAreUniqueExceptUnknown) {
  std::map<std::string, int> seen;
  for (int code = 0; code < Keyboard::kKeyCount; ++code) {
    const std::string name = Keyboard::KeyName(code);
    if (name != "unknown") {
      // The streamed message is evaluated only when the expectation fails. Because of that,
      // seen[name] then reads the earlier code and never inserts on a passing run.
      EXPECT_EQ(seen.count(name), 0u) << name << " is the name of " << seen[name] << " and " << code;
      seen[name] = code;
    }
  }
}

}  // namespace
}  // namespace moxtrell
