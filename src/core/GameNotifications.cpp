// The receiver of the game's notifications.
#include "core/GameNotifications.h"

namespace moxtrell {

namespace {

GameNotificationReceiver g_receiver = nullptr;

}  // namespace

void SetGameNotificationReceiver(GameNotificationReceiver receiver) { g_receiver = receiver; }

void NotifyGame(const GameNotifications& notification) {
  if (g_receiver != nullptr) {
    g_receiver(notification);
  }
}

}  // namespace moxtrell
