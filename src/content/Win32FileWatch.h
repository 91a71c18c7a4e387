// Hot reload's eyes: watched files polled once a frame for a changed last-write time.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "content/IFileWatchBase.h"

namespace moxtrell {

// A file time as the system keeps it: 100-nanosecond ticks.
using FileTime = uint64_t;

struct WatchedFile {
  std::string path;
  ContentTypes type = ContentTypes::Custom;
  FileTime last_write_ = 0;
};

class Win32FileWatch : public IFileWatchBase {
 public:
  static Win32FileWatch* Instance();

  bool Add(const std::string& path, const ContentTypes& type) override;
  void Remove(const std::string& path) override;
  void Update() override;
  void Process() override;
  const std::string& last_changed() override { return last_changed_; }

  // Full path = game directory + "/" + path; false when the file is missing.
  static bool GetLastWriteTime(const std::string& path, FileTime& time);

  // A changed file is reloaded only once it has not been written for this long, so a file
  // that an editor or a copy is still writing is never read half-way.
  static constexpr FileTime kSettleTicks = 50 * 10000;
  // Tests on a busy machine widen the wait so that "just written" stays just written.
  void set_settle_ticks(const FileTime& ticks) { settle_ticks_ = ticks; }

 private:
  // Drops the queued removals of a path; whether there was one.
  bool CancelRemoval(const std::string& path);

  std::map<std::string, WatchedFile> files_;
  std::deque<WatchedFile> pending_adds_;
  // Paths in pending_adds_. Without hot reloading the queue is never applied, so a path loaded
  // again and again is queued once; Process would keep only its first record anyway.
  std::set<std::string> pending_paths_;
  std::deque<std::string> pending_removals_;
  std::string last_changed_;
  FileTime settle_ticks_ = kSettleTicks;
};

}  // namespace moxtrell
