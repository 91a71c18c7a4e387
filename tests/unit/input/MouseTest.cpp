// Mouse state from queued mouse events, and the three position modes.
#include <gtest/gtest.h>

#include "input/Mouse.h"

namespace moxtrell {
namespace {

// Send queues one MouseData. In these tests type 0 is button-down, 1 button-up, 2 wheel down, 3
// wheel up, 4 double click and 5 a move. Button 0 is Left and 1 is Right.
void Send(Mouse& mouse, int type, int button, int x = 0, int y = 0) {
  MouseData event;
  event.type = type;
  event.button = button;
  event.x = x;
  event.y = y;
  mouse.ReceiveEvent(event);
}

// A right-button click within one frame keeps both edges, as the keyboard does. The cursor takes
// the button-down's position.
TEST(Mouse, ClickBetweenTwoFrames) {
  Mouse mouse;
  Send(mouse, 0, 1, 10, 20);
  Send(mouse, 1, 1, 30, 40);
  mouse.Update();
  EXPECT_TRUE(mouse.is_pressed(MouseButton::Right));
  EXPECT_TRUE(mouse.is_released(MouseButton::Right));
  EXPECT_FALSE(mouse.is_down(MouseButton::Right));
  EXPECT_FALSE(mouse.is_pressed(MouseButton::Left));
  // The button-up's position is not taken.
  EXPECT_EQ(mouse.x(), 10);
  EXPECT_EQ(mouse.y(), 20);
  // An Update with no events clears the edges.
  mouse.Update();
  EXPECT_FALSE(mouse.is_pressed(MouseButton::Right));
  EXPECT_FALSE(mouse.is_released(MouseButton::Right));
}

// A double-click event counts as the button being down but not as a new press, and it takes its
// position, so x becomes 6. The button-up that follows clears the double click and reports a
// release.
TEST(Mouse, DoubleClickSequence) {
  Mouse mouse;
  Send(mouse, 0, 0, 5, 5);
  Send(mouse, 1, 0, 5, 5);
  mouse.Update();
  Send(mouse, 4, 0, 6, 6);
  mouse.Update();
  EXPECT_TRUE(mouse.is_double_clicked(MouseButton::Left));
  EXPECT_TRUE(mouse.is_down(MouseButton::Left));
  EXPECT_FALSE(mouse.is_pressed(MouseButton::Left));
  EXPECT_EQ(mouse.x(), 6);
  Send(mouse, 1, 0, 6, 6);
  mouse.Update();
  EXPECT_FALSE(mouse.is_double_clicked(MouseButton::Left));
  EXPECT_TRUE(mouse.is_released(MouseButton::Left));
  EXPECT_FALSE(mouse.is_down(MouseButton::Left));
}

// dx and dy are the change in position across one Update. The first runs from (0, 0) to (100, 50).
// In the second, only the last move counts: (80, 75) - (100, 50) = (-20, 25).
TEST(Mouse, WheelAndMovement) {
  Mouse mouse;
  Send(mouse, 5, 0, 100, 50);
  Send(mouse, 2, 0, 999, 999);
  mouse.Update();
  EXPECT_TRUE(mouse.wheel_down());
  EXPECT_FALSE(mouse.wheel_up());
  EXPECT_EQ(mouse.x(), 100);  // wheel events do not move the cursor
  EXPECT_EQ(mouse.dx(), 100);  // the first update measures from (0, 0)
  EXPECT_EQ(mouse.dy(), 50);
  Send(mouse, 3, 0);
  Send(mouse, 5, 0, 90, 70);
  Send(mouse, 5, 0, 80, 75);
  mouse.Update();
  EXPECT_TRUE(mouse.wheel_up());
  EXPECT_FALSE(mouse.wheel_down());
  EXPECT_EQ(mouse.dx(), -20);
  EXPECT_EQ(mouse.dy(), 25);
  // With no events, the wheel flags drop and both deltas return to 0.
  mouse.Update();
  EXPECT_FALSE(mouse.wheel_up());
  EXPECT_EQ(mouse.dx(), 0);
  EXPECT_EQ(mouse.dy(), 0);
}

// Buttons 3 and up and negative buttons are dropped for down, double click and up, and their
// positions are not taken either, so x stays 0. The unknown type 9 is dropped as well.
TEST(Mouse, ButtonsOutOfRangeChangeNothing) {
  Mouse mouse;
  for (int button : {3, 100, -1, -2147483647 - 1}) {
    Send(mouse, 0, button, 40, 40);
    Send(mouse, 4, button, 40, 40);
    Send(mouse, 1, button, 40, 40);
  }
  Send(mouse, 9, 0, 40, 40);
  mouse.Update();
  EXPECT_EQ(mouse.x(), 0);
  // Queries on out-of-range MouseButton values return false.
  for (int button : {0, 1, 2, 3, -1, 1000}) {
    const auto b = static_cast<MouseButton>(button);
    EXPECT_FALSE(mouse.is_down(b) || mouse.is_pressed(b) || mouse.is_released(b) ||
                 mouse.is_double_clicked(b))
        << "button " << button;
  }
}

TEST(Mouse, PositionModes) {
  PictureFrame window;  // the whole 640 by 480 window at a 640 by 480 resolution
  window.width = 640;
  window.height = 480;
  window.resolution_x = 640;
  window.resolution_y = 480;
  PictureFrame letterbox;  // a 4:3 picture in a 1000 by 480 window, at 320 by 240
  letterbox.left = 180;
  letterbox.width = 640;
  letterbox.height = 480;
  letterbox.resolution_x = 320;
  letterbox.resolution_y = 240;
  // Left at zero size, as a minimised window is.
  PictureFrame minimised;
  minimised.resolution_x = 640;
  minimised.resolution_y = 480;

  struct Case {
    const PictureFrame* frame;
    MousePosition mode;
    int x, y;
    float expected_x, expected_y;
  };
  // Absolute passes window coordinates through unclamped. Screen maps the picture to -1 to 1 on
  // each axis, with y growing downwards, and clamps: 160 on the 640 window gives 160 / 320 - 1 =
  // -0.5. Relative subtracts the picture centre in resolution units: (160 - 320, 360 - 240) =
  // (-160, 120). For the letterbox, Relative x 820 gives (820 - 180) / 640 * 320 - 160 = 160. A
  // zero-size picture maps to (0, 0), and so do unknown modes.
  const Case cases[] = {
      {&window, MousePosition::Absolute, 160, 120, 160, 120},
      {&window, MousePosition::Absolute, -30, 900, -30, 900},
      {&window, MousePosition::Screen, 0, 0, -1, -1},
      {&window, MousePosition::Screen, 320, 240, 0, 0},
      {&window, MousePosition::Screen, 160, 360, -0.5f, 0.5f},
      {&window, MousePosition::Screen, 640, 480, 1, 1},
      {&window, MousePosition::Screen, -50, 5000, -1, 1},
      {&window, MousePosition::Relative, 160, 360, -160, 120},
      {&window, MousePosition::Relative, 0, 480, -320, 240},
      {&letterbox, MousePosition::Screen, 100, 240, -1, 0},  // in the black bar: clamped
      {&letterbox, MousePosition::Screen, 500, 120, 0, -0.5f},
      {&letterbox, MousePosition::Relative, 820, 480, 160, 120},
      {&minimised, MousePosition::Screen, 10, 10, 0, 0},
      {&minimised, MousePosition::Relative, 10, 10, 0, 0},
      {&minimised, MousePosition::Absolute, 10, 10, 10, 10},
      {&window, static_cast<MousePosition>(7), 160, 120, 0, 0},
      {&window, static_cast<MousePosition>(-1), 160, 120, 0, 0},
  };
  for (const Case& c : cases) {
    // MapPosition is static, so it needs no Mouse and no events.
    const MousePoint point = Mouse::MapPosition(c.mode, c.x, c.y, *c.frame);
    // The mode is printed as an int because an enum class has no stream output.
    EXPECT_FLOAT_EQ(point.x, c.expected_x) << "mode " << static_cast<int>(c.mode) << " at " << c.x;
    EXPECT_FLOAT_EQ(point.y, c.expected_y) << "mode " << static_cast<int>(c.mode) << " at " << c.y;
  }
}

}  // namespace
}  // namespace moxtrell
