// Finding the name that a misspelt one most likely meant, by edit distance.
#include "js/NearMiss.h"

#include <algorithm>
#include <cctype>

#include "js/JSStateWrapper.h"

namespace moxtrell {

namespace {

std::string Lower(const std::string& text) {
  // Lowercases byte by byte, so letters outside ASCII are compared exactly as written.
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Edits from a to b, a swap of two neighbours counting as one ("Intiialise").
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the fewest edits turning the first i characters of a into the first j of b. Row 0
  // and column 0 count pure insertions or deletions.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // When the last two characters are swapped, one edit from two positions back may beat two
      // replacements. For "intiialise" against "initialise" the swap gives 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearMiss(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string wanted = Lower(name);
  // For example, a 10-character name allows 2 edits, a 3-character name 1. Since best_distance
  // starts one above the allowance, a farther candidate is never returned.
  const std::size_t allowed = std::max<std::size_t>(1, name.size() / 4);
  std::string best;
  std::size_t best_distance = allowed + 1;
  for (const std::string& candidate : candidates) {
    // The skip is case-sensitive, so a candidate differing only in case has distance 0 and wins.
    if (candidate == name) {
      continue;
    }
    // Names far longer or shorter cannot be close; skipping them keeps long lists cheap.
    const std::size_t gap = candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
    // A difference in length is a lower bound on the edit distance, so a larger gap can never come
    // within the allowance.
    if (gap > allowed) {
      continue;
    }
    const std::size_t distance = EditDistance(wanted, Lower(candidate));
    // Strictly less, so among equally close candidates the first in the list wins.
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

std::string NearMissProperty(v8::Local<v8::Object> object, const std::string& name) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Isolate* isolate = state->isolate();
  v8::Local<v8::Context> ctx = state->context();
  // A failed lookup, such as one on a throwing proxy, is caught and gives an empty answer.
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Array> names;
  if (!object->GetOwnPropertyNames(ctx).ToLocal(&names)) {
    return "";
  }
  std::vector<std::string> candidates;
  for (uint32_t i = 0; i < names->Length(); ++i) {
    v8::Local<v8::Value> key;
    // Keys that are not strings are skipped.
    if (names->Get(ctx, i).ToLocal(&key) && key->IsString()) {
      candidates.push_back(JSStateWrapper::ToText(isolate, key));
    }
  }
  return NearMiss(name, candidates);
}

}  // namespace moxtrell
