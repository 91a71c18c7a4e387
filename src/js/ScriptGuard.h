// Stops a script call that would otherwise end the game: one about to run out of heap (V8's, or
// the engine memory scripts grow), and one still running a while after Ctrl+C or SIGTERM asked
// the game to quit.
#pragma once

#include <cstddef>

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

  // Safe inside a signal handler: it only wakes the watcher thread. A signal noted before Start
  // is handed to the watcher when it starts.
  static void NoteQuitSignal(int signal);

  // The engine memory that scripts make grow: the engine objects script constructors made (the
  // allocator counts them) and what one of them holds besides its own size (a polygon's lists,
  // a terrain's grid, reported through a Grown). V8 sees none of it in its heap, so it has a
  // limit of its own, as large as the heap's: a call that takes it past that is stopped as one
  // that fills the heap, and what it grew that no script holds goes with the garbage.
  static void CheckEngineMemory();

  // What one engine object holds for its script besides its own size. Set with the bytes it
  // holds now (capacity, not length); the destructor gives them back.
  class Grown {
   public:
    Grown() = default;
    ~Grown();
    Grown(const Grown&) = delete;
    Grown& operator=(const Grown&) = delete;
    void Set(size_t bytes);
    // Whether holding bytes instead keeps the count within the limit; when it would not, the
    // running call is asked to stop, so that a list is not doubled past the limit first.
    bool Allows(size_t bytes) const;

   private:
    size_t bytes_ = 0;
  };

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
