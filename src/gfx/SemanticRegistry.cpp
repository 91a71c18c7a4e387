// The semantic-to-location tables.
#include "gfx/SemanticRegistry.h"

#include <cctype>
#include <map>
#include <mutex>

namespace moxtrell::gfx {
namespace {

// One place map: the semantics already given a place, the next place to hand out, and the first
// place that may not be handed out.
struct Table {
  std::map<std::string, std::uint32_t> places;
  std::uint32_t next = 0;
  std::uint32_t limit = 0;
};

// Both tables share this one mutex, so lookups and first assignments from any thread see one
// consistent map.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

Table& VertexInputs() {
  static Table table = [] {
    Table t;
    t.places = {{"POSITION0", 0}, {"COLOUR0", 1}, {"COLOR0", 1},   {"TEXCOORD0", 2},
                {"NORMAL0", 3},   {"TANGENT0", 4}, {"BITANGENT0", 5}, {"BINORMAL0", 5}};
    // Places 0 to 5 are fixed above, so new vertex inputs get 6 to 15; new varyings likewise get
    // 13 to 30.
    t.next = 6;
    t.limit = SemanticRegistry::kVertexInputs;
    return t;
  }();
  return table;
}

Table& Varyings() {
  static Table table = [] {
    Table t;
    t.places = {{"COLOUR0", 0}, {"COLOR0", 0}};
    for (std::uint32_t i = 0; i < 8; ++i) t.places["TEXCOORD" + std::to_string(i)] = 1 + i;
    t.places["NORMAL0"] = 9;
    t.places["TANGENT0"] = 10;
    t.places["BITANGENT0"] = 11;
    t.places["BINORMAL0"] = 11;
    t.places["POSITION0"] = 12;
    t.next = 13;
    t.limit = SemanticRegistry::kVaryings;
    return t;
  }();
  return table;
}

std::uint32_t Place(Table& table, const std::string& semantic) {
  std::lock_guard<std::mutex> hold(Lock());
  auto found = table.places.find(semantic);
  if (found != table.places.end()) return found->second;
  // A known semantic is still found after the table is full. Only a new one gets kNone, and since
  // it is not recorded it gets kNone again on every later call.
  if (table.next >= table.limit) return SemanticRegistry::kNone;
  table.places[semantic] = table.next;
  return table.next++;
}

}  // namespace

std::string SemanticRegistry::Normalise(const std::string& semantic) {
  std::string upper;
  upper.reserve(semantic.size() + 1);
  for (char c : semantic) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  // Example: "texcoord" becomes "TEXCOORD0", "Texcoord1" becomes "TEXCOORD1", and an empty name
  // becomes "0".
  if (upper.empty() || !std::isdigit(static_cast<unsigned char>(upper.back()))) upper.push_back('0');
  return upper;
}

std::uint32_t SemanticRegistry::VertexInput(const std::string& normalised) { return Place(VertexInputs(), normalised); }

std::uint32_t SemanticRegistry::Varying(const std::string& normalised) { return Place(Varyings(), normalised); }

}  // namespace moxtrell::gfx
