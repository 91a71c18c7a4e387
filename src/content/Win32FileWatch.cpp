// Polling file watch on POSIX file times.
#include "content/Win32FileWatch.h"

#include <sys/stat.h>

#include <algorithm>

#include "content/ContentManager.h"
#include "core/GameClock.h"
#include "core/GameDirectory.h"
#include "core/GameNotifications.h"
#include "core/Log.h"
#include "core/SharedPtr.h"

namespace moxtrell {

Win32FileWatch* Win32FileWatch::Instance() {
  static SharedPtr<Win32FileWatch> instance(AllocatedMemory::Construct<Win32FileWatch>());
  return instance.get();
}

bool Win32FileWatch::GetLastWriteTime(const std::string& path, FileTime& time) {
  struct stat info {};
  const std::string full_path = GameDirectory::Path(path);
  if (stat(full_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  time = static_cast<FileTime>(info.st_mtim.tv_sec) * 10000000ull +
         static_cast<FileTime>(info.st_mtim.tv_nsec) / 100ull;
  return true;
}

bool Win32FileWatch::Add(const std::string& path, const ContentTypes& type) {
  FileTime time = 0;
  if (!GetLastWriteTime(path, time)) {
    Log(LogSeverity::Error,
        "Could not add '" + path + "' to the file watch, file will not be hot reloaded");
    return false;
  }
  auto watched = files_.find(path);
  if (watched != files_.end() && CancelRemoval(path)) {
    // Removed and added again before the removal was applied: the path stays, and its record
    // follows the new addition. The record's fields change, the map does not, so a poll that
    // is walking it is undisturbed.
    watched->second.type = type;
    watched->second.last_write_ = time;
    return true;
  }
  if (watched != files_.end()) {
    Log(LogSeverity::Warning, "File '" + path +
                                  "' was already added to the file watch earlier, file will "
                                  "still be hot reloaded");
    return true;
  }
  if (pending_paths_.insert(path).second) {
    WatchedFile file;
    file.path = path;
    file.type = type;
    file.last_write_ = time;
    pending_adds_.push_back(file);
  }
  return true;
}

void Win32FileWatch::Remove(const std::string& path) {
  if (pending_paths_.erase(path) != 0) {
    // Added and removed before the addition was applied: it is never watched.
    pending_adds_.erase(std::remove_if(pending_adds_.begin(), pending_adds_.end(),
                                       [&path](const WatchedFile& file) { return file.path == path; }),
                        pending_adds_.end());
    return;
  }
  if (files_.count(path) == 0) {
    Log(LogSeverity::Error,
        "Attempted to remove file '" + path + "' from the file watch, but it was never added");
    return;
  }
  pending_removals_.push_back(path);
}

bool Win32FileWatch::CancelRemoval(const std::string& path) {
  const auto first = std::remove(pending_removals_.begin(), pending_removals_.end(), path);
  const bool pending = first != pending_removals_.end();
  pending_removals_.erase(first, pending_removals_.end());
  return pending;
}

void Win32FileWatch::Update() {
  const FileTime now = static_cast<FileTime>(GameClock::Now());
  for (auto& entry : files_) {
    WatchedFile& file = entry.second;
    FileTime time = 0;
    if (!GetLastWriteTime(file.path, time) || time == file.last_write_) {
      continue;
    }
    if (time <= now && now - time < settle_ticks_) {
      continue;  // still being written, or just finished: looked at again next frame
    }
    file.last_write_ = time;
    last_changed_ = file.path;
    // The counts of lines repeated until now go before what the reload says.
    FlushRepeatedLines();
    ContentManager::Instance()->Process(ContentCommand::Reload, file.type, file.path);
    NotifyGame(GameNotifications::Reload, ReloadedFile{file.path});
  }
}

void Win32FileWatch::Process() {
  while (!pending_adds_.empty()) {
    WatchedFile file = pending_adds_.front();
    pending_adds_.pop_front();
    files_.emplace(file.path, file);
  }
  pending_paths_.clear();
  while (!pending_removals_.empty()) {
    files_.erase(pending_removals_.front());
    pending_removals_.pop_front();
  }
}

}  // namespace moxtrell
