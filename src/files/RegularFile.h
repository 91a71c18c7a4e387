// Reading whole files without ever waiting on a named pipe or reading a device without end,
// and the one test of a relative path that climbs out of the folder it is relative to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace moxtrell {

// What a path names, links followed. Other is a named pipe, a device or a socket: opening one
// for reading can wait for good (a pipe without a writer) or read without end (/dev/zero).
enum class FileKind { Missing, Regular, Folder, Other };

// Regular only for a regular file that this process may open for reading; a regular file it
// may not read counts as Missing. Only regular files are opened to find out.
FileKind FileKindAt(const std::string& path);

// What the log calls a path of kind Other.
constexpr const char* kNotAFile = "a pipe, a device or a socket, not a file";

// The whole file into *bytes, true only for a regular file read to its end. The kind is judged
// on what was opened, so a file swapped for a pipe after a look at its name is still refused,
// and the open never waits. *kind, when given, says what the path named (Regular when only the
// read failed); when the file would not open, errno says why.
bool ReadRegularFile(const std::string& path, std::string* bytes, FileKind* kind = nullptr);
bool ReadRegularFile(const std::string& path, std::vector<std::uint8_t>* bytes, FileKind* kind = nullptr);

// True when the ".." parts of a relative path climb above the folder it is relative to:
// "a/../b" stays, "a/../../b" climbs out. Judged by the text alone; links are not followed.
bool ClimbsOut(const std::string& relative);

}  // namespace moxtrell
