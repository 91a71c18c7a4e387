// Directory queries on full paths: what the script file I/O and the render device's built-in
// shader files need to look at. Writing and making files goes through files/SaveBeneath.
#pragma once

#include <string>
#include <vector>

namespace moxtrell {

// True when the path names an existing directory (a link to one counts).
bool DirectoryExistsAt(const std::string& full_path);

// Names of the entries in a directory that are not directories and do not begin with ".",
// sorted byte by byte so that a listing does not depend on the file system. What a save stopped
// half way left (a name ending in ".saving") is not listed. Empty when the directory cannot be
// read.
std::vector<std::string> FileNamesIn(const std::string& full_path);

}  // namespace moxtrell
