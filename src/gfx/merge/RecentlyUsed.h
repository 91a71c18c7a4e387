// The place a small cache of kept geometry fills next.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace moxtrell::gfx {

// A new entry while there are fewer than `most`, else the least recently used one (its
// `last_use` the lowest), as it stands: the caller frees or reuses what it holds.
template <typename Entry>
Entry* EntryToFill(std::vector<Entry>& entries, std::size_t most) {
  if (entries.size() < most) {
    entries.emplace_back();
    return &entries.back();
  }
  return &*std::min_element(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.last_use < b.last_use; });
}

}  // namespace moxtrell::gfx
