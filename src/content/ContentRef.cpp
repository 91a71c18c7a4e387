// The registry of living content items behind ContentRef.
#include "content/ContentRef.h"

#include <unordered_map>

namespace moxtrell {

namespace {

struct Registry {
  std::unordered_map<const Content*, std::uint64_t> live;
  std::uint64_t next_serial = 1;
  std::uint64_t deaths = 0;
};

// Never released: content is deleted at exit by the content manager, which may outlive any
// static made here.
Registry& Items() {
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace

std::uint64_t ContentLife::Born(const Content* item) {
  Registry& registry = Items();
  const std::uint64_t serial = registry.next_serial++;
  registry.live[item] = serial;
  return serial;
}

void ContentLife::Died(const Content* item) {
  Registry& registry = Items();
  registry.live.erase(item);
  ++registry.deaths;
}

std::uint64_t ContentLife::Serial(const Content* item) {
  const Registry& registry = Items();
  const auto found = registry.live.find(item);
  return found == registry.live.end() ? 0 : found->second;
}

std::uint64_t ContentLife::deaths() { return Items().deaths; }

}  // namespace moxtrell
