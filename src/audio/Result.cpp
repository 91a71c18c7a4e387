// Texts of the mixer's result codes.
#include "audio/Result.h"

namespace moxtrell::audio {

// The switch lists every enumerator and has no default, so each code returns its own fixed
// sentence.
const char* ResultText(Result result) {
  switch (result) {
    case Result::Ok: return "No errors";
    case Result::InvalidParam: return "An invalid parameter was passed to the function";
    case Result::InvalidHandle: return "The channel is no longer playing";
    case Result::Uninitialized: return "The sound system has not been initialised";
    case Result::Initialized: return "The sound system is already initialised";
    case Result::Output: return "The audio output could not be started";
    case Result::FileNotFound: return "The file could not be found or opened";
    case Result::Format: return "The file is not in a supported sound format";
    case Result::FileBad: return "The file is malformed or truncated";
    case Result::Memory: return "Not enough memory for the sound";
  }
  // Reached only for a value outside the enumeration, such as an integer cast to Result.
  return "Unknown error";
}

}  // namespace moxtrell::audio
