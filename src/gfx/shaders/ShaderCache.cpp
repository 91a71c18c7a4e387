// Translated shaders kept between runs (on disk) and between threads of one run (in memory).
#include "gfx/shaders/ShaderCache.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <spirv_cross/spirv_cross_c.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "files/RegularFile.h"
#include "gfx/ShaderCode.h"

namespace moxtrell::gfx {
namespace {

constexpr char kMagic[8] = {'M', 'X', 'S', 'H', 'C', 'A', '1', '\n'};
// How long an entry of another build, or a file a writer left half-written, stays unused before
// it is dropped: two builds in use side by side keep their entries, those of builds that are
// gone do not pile up.
constexpr std::time_t kUnusedLifetime = 24 * 60 * 60;

std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The build id of the object this code is linked into: any change to the compiler or the
// translator linked with it gives another id, so their old entries are never found.
struct BuildIdSearch {
  const void* address = nullptr;
  std::string id;
};

int FindBuildId(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<BuildIdSearch*>(data);
  const auto address = reinterpret_cast<ElfW(Addr)>(search->address);
  bool contains = false;
  for (int i = 0; i < info->dlpi_phnum && !contains; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
    contains = segment.p_type == PT_LOAD && address >= start && address < start + segment.p_memsz;
  }
  if (!contains) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const auto* at = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + segment.p_vaddr);
    const std::uint8_t* end = at + segment.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
      const std::uint8_t* name = at + sizeof(ElfW(Nhdr));
      const std::uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
          desc + note->n_descsz <= end) {
        search->id = Hex(Fnv1a(desc, note->n_descsz));
        return 1;
      }
      at = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  return 1;
}

// Raised whenever what the compiler makes of a text changes: texel loads, unrolled offsets.
constexpr int kTranslationVersion = 2;

const std::string& CompilerVersion() {
  static const std::string version = [] {
    BuildIdSearch search;
    search.address = reinterpret_cast<const void*>(&FindBuildId);
    dl_iterate_phdr(FindBuildId, &search);
    // Without a build id the time this file was compiled stands in for it.
    if (search.id.empty()) search.id = std::string(__DATE__) + " " + __TIME__;
    unsigned major = 0, minor = 0, patch = 0;
    spvc_get_version(&major, &minor, &patch);
    std::ostringstream text;
    // The translation's own version, for a build whose id stays the same across a change of it.
    text << "build " << search.id << "; spirv-cross " << major << "." << minor << "." << patch << "; translation "
         << kTranslationVersion;
    return text.str();
  }();
  return version;
}

std::string DefaultDirectory() {
  if (const char* chosen = std::getenv("MOXTRELL_SHADER_CACHE")) return chosen;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/moxtrell/shaders";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/moxtrell/shaders";
  return std::string();
}

bool MakeDirectories(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

void PutU64(std::string* out, std::uint64_t value) { out->append(reinterpret_cast<const char*>(&value), 8); }

bool GetU64(const std::string& in, std::size_t* at, std::uint64_t* value) {
  if (in.size() - *at < 8) return false;
  std::memcpy(value, in.data() + *at, 8);
  *at += 8;
  return true;
}

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t size = std::strlen(end);
  return text.size() >= size && text.compare(text.size() - size, size, end) == 0;
}

// Whether the entry at path was made by the build whose version line is version: its key
// starts with that line.
bool MadeBy(const std::string& path, const std::string& version) {
  std::ifstream file(path, std::ios::binary);
  std::string head(sizeof(kMagic) + 8 + version.size() + 1, '\0');
  if (!file.read(&head[0], static_cast<std::streamsize>(head.size()))) return false;
  return std::memcmp(head.data(), kMagic, sizeof(kMagic)) == 0 &&
         head.compare(sizeof(kMagic) + 8, std::string::npos, version + "\n") == 0;
}

void DropUnusedOfOtherBuilds(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  const std::time_t unused_since = std::time(nullptr) - kUnusedLifetime;
  while (dirent* found = readdir(dir)) {
    const std::string name = found->d_name;
    const bool entry = EndsWith(name, ".shader");
    if (!entry && !EndsWith(name, ".tmp")) continue;
    const std::string path = directory + "/" + name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_mtime > unused_since) continue;
    if (entry && MadeBy(path, CompilerVersion())) continue;
    unlink(path.c_str());
  }
  closedir(dir);
}

}  // namespace

ShaderCache& ShaderCache::Shared() {
  static ShaderCache cache;
  return cache;
}

ShaderCache::ShaderCache() : directory_(DefaultDirectory()) {}

std::string ShaderCache::Key(const std::string& source, const char* function, const char* profile,
                             std::uint32_t flags) {
  std::string key = CompilerVersion();
  key += '\n';
  key += function != nullptr ? function : "";
  key += '\n';
  key += profile != nullptr ? profile : "";
  key += '\n';
  key += std::to_string(flags);
  key += '\n';
  key += source;
  return key;
}

bool ShaderCache::Find(const std::string& key, std::vector<std::uint8_t>* code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = handed_over_.find(key);
    if (found != handed_over_.end()) {
      *code = std::move(found->second);
      handed_over_.erase(found);
      ++hits_;
      return true;
    }
  }
  if (!ReadEntry(key, code)) return false;
  ++hits_;
  return true;
}

void ShaderCache::Store(const std::string& key, const std::vector<std::uint8_t>& code, bool in_memory) {
  if (in_memory) {
    std::lock_guard<std::mutex> lock(mutex_);
    handed_over_[key] = code;
  }
  WriteEntry(key, code);
}

std::string ShaderCache::directory() {
  std::lock_guard<std::mutex> lock(mutex_);
  return directory_;
}

void ShaderCache::set_directory(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  directory_ = directory;
  directory_checked_ = false;
  directory_usable_ = false;
  directory_tidied_ = false;
}

void ShaderCache::TidyOnce() {
  std::string directory;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (directory_tidied_ || directory_.empty()) return;
    directory_tidied_ = true;
    directory = directory_;
  }
  DropUnusedOfOtherBuilds(directory);
}

bool ShaderCache::EnsureDirectory() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!directory_checked_) {
    directory_checked_ = true;
    directory_usable_ = !directory_.empty() && MakeDirectories(directory_);
  }
  return directory_usable_;
}

std::string ShaderCache::PathOf(const std::string& key) const {
  return directory_ + "/" + Hex(Fnv1a(key.data(), key.size())) + ".shader";
}

// An entry: the magic, the key's length and text, the code's length and bytes, and a hash of
// everything before it, so a file cut short or changed on disk is never taken for code.
bool ShaderCache::ReadEntry(const std::string& key, std::vector<std::uint8_t>* code) {
  TidyOnce();
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (directory_.empty()) return false;
    path = PathOf(key);
  }
  // Read as every file is, so that a pipe or a device left under an entry's name costs a
  // translation, not the game.
  std::string entry;
  if (!ReadRegularFile(path, &entry)) return false;
  if (entry.size() < sizeof(kMagic) + 24 || std::memcmp(entry.data(), kMagic, sizeof(kMagic)) != 0) return false;
  std::size_t at = sizeof(kMagic);
  std::uint64_t key_size = 0, code_size = 0, hash = 0;
  if (!GetU64(entry, &at, &key_size) || key_size != key.size() || entry.size() - at < key_size) return false;
  if (entry.compare(at, key_size, key) != 0) return false;
  at += key_size;
  if (!GetU64(entry, &at, &code_size) || entry.size() - at != code_size + 8) return false;
  const std::size_t code_at = at;
  at += code_size;
  if (!GetU64(entry, &at, &hash) || hash != Fnv1a(entry.data(), code_at + code_size)) return false;
  ShaderCode parsed;
  if (!ShaderCode::Parse(entry.data() + code_at, code_size, &parsed)) return false;
  code->assign(entry.begin() + static_cast<std::ptrdiff_t>(code_at),
               entry.begin() + static_cast<std::ptrdiff_t>(code_at + code_size));
  // Its time is when it was last used: what another build finds unused for long goes.
  utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
  return true;
}

void ShaderCache::WriteEntry(const std::string& key, const std::vector<std::uint8_t>& code) {
  if (!EnsureDirectory()) return;
  TidyOnce();
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    path = PathOf(key);
  }
  std::string entry(kMagic, sizeof(kMagic));
  PutU64(&entry, key.size());
  entry += key;
  PutU64(&entry, code.size());
  entry.append(reinterpret_cast<const char*>(code.data()), code.size());
  PutU64(&entry, Fnv1a(entry.data(), entry.size()));
  // Written aside and renamed into place, so a reader never sees half an entry, whichever
  // process or thread writes the same entry at the same time.
  static std::uint64_t serial = 0;
  std::uint64_t mine = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mine = ++serial;
  }
  const std::string aside = path + "." + std::to_string(getpid()) + "." + std::to_string(mine) + ".tmp";
  {
    std::ofstream file(aside, std::ios::binary | std::ios::trunc);
    if (!file) return;
    file.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    file.close();
    if (!file) {
      std::remove(aside.c_str());
      return;
    }
  }
  if (std::rename(aside.c_str(), path.c_str()) != 0) std::remove(aside.c_str());
}

}  // namespace moxtrell::gfx
