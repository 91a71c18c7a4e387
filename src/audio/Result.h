// The result codes every mixer operation returns, and their texts.
#pragma once

namespace moxtrell::audio {

// Zero is success; every other value names why an operation did nothing.
enum class Result : int {
  Ok = 0,
  InvalidParam = 1,    // a null pointer or a value out of range
  InvalidHandle = 2,   // a channel that has ended, was stopped or was taken for a newer sound
  Uninitialized = 3,   // the system has not been initialised (or has been closed)
  Initialized = 4,     // the system is initialised already
  Output = 5,          // the audio output could not be started
  FileNotFound = 6,    // the file does not exist or cannot be opened
  Format = 7,          // the file is not in a format that can be decoded
  FileBad = 8,         // the file is malformed, truncated or fails while it is decoded
  Memory = 9,          // not enough memory for the decoded sound
};

// A short English sentence for the code; "Unknown error" for a value outside the enumeration.
const char* ResultText(Result result);

}  // namespace moxtrell::audio
