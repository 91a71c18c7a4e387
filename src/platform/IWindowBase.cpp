// The one window the game holds.
#include "platform/IWindowBase.h"

namespace moxtrell {

namespace {

IWindowBase* g_held_window = nullptr;

}  // namespace

IWindowBase* HeldWindow() { return g_held_window; }

void SetHeldWindow(IWindowBase* window) { g_held_window = window; }

}  // namespace moxtrell
