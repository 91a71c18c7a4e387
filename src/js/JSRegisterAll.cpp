// Every global script object and constructor, registered in the fixed global order.
#include "content/ContentManager.h"
#include "content/IOManager.h"
#include "core/CVar.h"
#include "core/Game.h"
#include "core/LogFunctions.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "js/JSStateWrapper.h"
#include "media/SoundSystem.h"

namespace moxtrell {

void JSStateWrapper::RegisterAll() {
  RegisterSingleton<Game>("Game");
  RegisterSingleton<LogFunctions>("Log");
  RegisterSingleton<CVar>("CVar");
  RegisterSingleton<Keyboard>("Keyboard");
  RegisterSingleton<Mouse>("Mouse");
  RegisterSingleton<ContentManager>("ContentManager");
  RegisterSingleton<IOManager>("IO");
  RegisterSingleton<SoundSystem>("SoundSystem");
}

}  // namespace moxtrell
