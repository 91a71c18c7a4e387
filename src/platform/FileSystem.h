// Directory queries and file replacement on full paths: what the script file I/O, the render
// device's built-in shader files and the terrain's saved textures need from the file system.
#pragma once

#include <string>
#include <vector>

namespace moxtrell {

// True when the path names an existing directory (a link to one counts).
bool DirectoryExistsAt(const std::string& full_path);

// Creates the last level only; a missing parent or an existing entry makes it fail, and the
// callers do not care which.
bool CreateDirectoryAt(const std::string& full_path);

// Names of the entries in a directory that are not directories and do not begin with ".",
// sorted byte by byte so that a listing does not depend on the file system. Empty when the
// directory cannot be read.
std::vector<std::string> FileNamesIn(const std::string& full_path);

// True when the file exists and its mode bits let nobody write it. The process may be allowed
// to write it all the same (root is), so writers that keep read-only files test this first.
bool ReadOnlyAt(const std::string& full_path);

// What stops a file from being written at the path, in words that fit after "could not save
// ...: " ("its folder does not exist", "it is read-only"); empty when nothing is seen to.
std::string WriteRefusalAt(const std::string& full_path);

// Puts the file at from in the place of the one at to (or where none is yet), in one step.
bool MoveFileOver(const std::string& from, const std::string& to);
// The name a save is written under, beside the file it replaces, until every byte of it is in.
std::string AsidePath(const std::string& full_path);
// Writes the bytes beside the file at full_path, flushes them to the disk and only then moves
// them over it: a write that fails part way (a full disk, a limit on file sizes) leaves the old
// file as it was. On failure the written part is removed and *why says what failed, in words
// that fit after "could not save ...: ".
bool ReplaceFileWith(const std::string& full_path, const std::string& bytes, std::string* why);
// Removes a file (never a folder); nothing happens when there is none.
void RemoveFileAt(const std::string& full_path);

}  // namespace moxtrell
