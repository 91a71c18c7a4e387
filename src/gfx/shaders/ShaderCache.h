// Translated shaders kept between runs (on disk) and between threads of one run (in memory).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace moxtrell::gfx {

// An entry is found only for exactly the text, entry point, profile and flags it was made
// from, by exactly this build of the compiler and of the translator (the executable's build
// id is part of the key). A changed file is therefore always translated again. Only clean
// translations are kept: a file that made the compiler say anything, or that includes other
// files (whose contents are not part of the key), is translated every time.
//
// The disk part lives in $MOXTRELL_SHADER_CACHE (empty: no disk cache), else
// $XDG_CACHE_HOME/moxtrell/shaders, else ~/.cache/moxtrell/shaders. A missing, unwritable,
// truncated or foreign cache only costs the translation: nothing read from it is used
// unless its key matches byte for byte and its code parses. The first use of a folder drops
// the entries of other builds that no process has used for a day.
class ShaderCache {
 public:
  static ShaderCache& Shared();

  // The key of one translation.
  static std::string Key(const std::string& source, const char* function, const char* profile, std::uint32_t flags);

  // The code for key: an entry handed over in memory is taken (it is used once), else the disk.
  bool Find(const std::string& key, std::vector<std::uint8_t>* code);
  // Keeps a clean translation on disk; with in_memory also for this run's next Find.
  void Store(const std::string& key, const std::vector<std::uint8_t>& code, bool in_memory);

  // The folder in use ("" when there is no disk cache).
  std::string directory();
  // Points the cache at another folder ("" turns the disk part off); tests use it.
  void set_directory(const std::string& directory);
  // How many Finds found their code, since the start.
  std::size_t hits() const { return hits_.load(); }

 private:
  ShaderCache();

  std::string PathOf(const std::string& key) const;
  bool ReadEntry(const std::string& key, std::vector<std::uint8_t>* code);
  void WriteEntry(const std::string& key, const std::vector<std::uint8_t>& code);
  bool EnsureDirectory();
  void TidyOnce();

  std::mutex mutex_;
  std::atomic<std::size_t> hits_{0};
  std::unordered_map<std::string, std::vector<std::uint8_t>> handed_over_;
  std::string directory_;
  bool directory_checked_ = false;
  bool directory_usable_ = false;
  bool directory_tidied_ = false;
};

}  // namespace moxtrell::gfx
