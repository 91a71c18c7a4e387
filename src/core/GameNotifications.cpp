// The receiver of the game's notifications.
#include "core/GameNotifications.h"

namespace moxtrell {

namespace {

GameNotificationReceiver g_receiver = nullptr;

}  // namespace

void SetGameNotificationReceiver(GameNotificationReceiver receiver) { g_receiver = receiver; }

void NotifyGame(const GameNotifications& notification, const ReloadedFile& file) {
  if (g_receiver != nullptr) {
    g_receiver(notification, file);
  }
}

}  // namespace moxtrell
