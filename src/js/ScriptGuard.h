// Stops a script call that would otherwise end the game: one about to run out of heap, and one
// still running a while after Ctrl+C or SIGTERM asked the game to quit.
#pragma once

#include <v8.h>

namespace moxtrell {

class ScriptGuard {
 public:
  // How long a call may still run after a quit signal: a save or a level load in progress
  // finishes, an endless loop is stopped.
  static constexpr int kQuitGraceSeconds = 3;

  // Watches the isolate's heap and the quit signals from now until Stop.
  static void Start(v8::Isolate* isolate);
  static void Stop();

  // Safe inside a signal handler: it only wakes the watcher thread.
  static void NoteQuitSignal(int signal);

  // Held by the engine around every entry into script code (a callback, a script file). The
  // outermost one ends a call that was stopped: the stop is logged with the script's place, the
  // isolate may run scripts again, and after a heap stop the garbage goes and the heap limit
  // is put back.
  class Call {
   public:
    Call();
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
  };
};

}  // namespace moxtrell
