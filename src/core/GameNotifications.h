// What the window and the file watch tell the game: quit, or a watched file was reloaded.
// They sit below the game, so the game hands them its receiver when it is made.
#pragma once

#include <string>

namespace moxtrell {

enum class GameNotifications : int {
  Quit = 0,
  Reload = 1,
};

// What a reload notice names: the file's path relative to the game directory.
struct ReloadedFile {
  std::string path;
};

using GameNotificationReceiver = void (*)(const GameNotifications& notification, const ReloadedFile& file);

// Until a receiver is set, notifications go nowhere. A quit names no file.
void SetGameNotificationReceiver(GameNotificationReceiver receiver);
void NotifyGame(const GameNotifications& notification, const ReloadedFile& file = ReloadedFile());

}  // namespace moxtrell
