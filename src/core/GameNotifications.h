// What the window and the file watch tell the game: quit, or a watched file was reloaded.
// They sit below the game, so the game hands them its receiver when it is made.
#pragma once

namespace moxtrell {

enum class GameNotifications : int {
  Quit = 0,
  Reload = 1,
};

using GameNotificationReceiver = void (*)(const GameNotifications& notification);

// Until a receiver is set, notifications go nowhere.
void SetGameNotificationReceiver(GameNotificationReceiver receiver);
void NotifyGame(const GameNotifications& notification);

}  // namespace moxtrell
