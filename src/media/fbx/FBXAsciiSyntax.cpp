// The ASCII form of FBX files, split into tokens, lines and comments as the model library splits
// them: scopes checked for nesting and closing, arrays' declared sizes against the values they hold.
#include "media/fbx/FBXAsciiSyntax.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

namespace moxtrell {

namespace {

// What the library's tokens are made of: a space or tab, or a line end (line feed, carriage
// return, form feed) between them; a vertical tab is part of a token to it. A comment runs to
// the next line end.
bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r' || c == '\f'; }

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || IsLineEnd(c); }

bool IsSpecial(unsigned char c) { return c == '{' || c == '}' || c == ',' || c == ':' || c == '"' || c == ';'; }

// The library reads the text as a C string: what follows its first zero byte is never read.
std::size_t TextLength(const unsigned char* data, std::size_t size) {
  const void* zero = size > 0 ? std::memchr(data, 0, size) : nullptr;
  return zero == nullptr ? size : static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - data);
}

}  // namespace

FBXAsciiSyntax::FBXAsciiSyntax(const unsigned char* data, std::size_t size)
    : FBXSyntax(data, TextLength(data, size)) {}

bool FBXAsciiSyntax::Next(std::uint64_t& p, std::uint64_t end, FbxToken& token, FbxRefusal& refusal) const {
  while (p < end) {
    if (IsSpace(data_[p])) {
      ++p;
    } else if (data_[p] == ';') {
      while (p < end && !IsLineEnd(data_[p])) {
        ++p;
      }
    } else {
      break;
    }
  }
  token = FbxToken();
  token.begin = p;
  token.end = p;
  if (p >= end) {
    return true;
  }
  const unsigned char c = data_[p];
  if (c == '{' || c == '}' || c == ',') {
    token.kind = c == '{' ? FbxTokenKind::Open : c == '}' ? FbxTokenKind::Close : FbxTokenKind::Comma;
    token.end = ++p;
    return true;
  }
  if (c == ':') {
    return Refuse(refusal, p, "a ':' that follows no name");
  }
  token.kind = FbxTokenKind::Value;
  if (c == '"') {
    const void* close = std::memchr(data_ + p + 1, '"', end - p - 1);
    if (close == nullptr) {
      return Refuse(refusal, p, "a text in quotes that is not closed");
    }
    p = static_cast<std::uint64_t>(static_cast<const unsigned char*>(close) - data_) + 1;
    token.end = p;
    return true;
  }
  while (p < end && !IsSpace(data_[p]) && !IsSpecial(data_[p])) {
    ++p;
  }
  token.end = p;
  if (p < end && data_[p] == ':') {
    token.kind = FbxTokenKind::Name;
    ++p;
  }
  return true;
}

bool FBXAsciiSyntax::Walk(FbxNodeVisitor& visitor, FbxRefusal& refusal) {
  values_ = 0;
  arrays_.clear();
  // A scope opened by an element. Every element is reported as it ends or opens its scope,
  // parents before their children, inside arrays too (the library reads an object's elements
  // whatever precedes its scope). An array's size is checked when its scope closes.
  struct Scope {
    std::uint64_t open = 0;
    FbxNode element;
    bool array = false;
    FbxArrayRef values;     // of the array's "a" element
    bool counting = false;  // in that element
  };
  std::vector<Scope> scopes;
  FbxNode element;
  bool in_element = false;
  bool first_value = false;
  std::uint64_t p = 0;
  const auto finish = [&] {
    const bool visited = !in_element || visitor.Visit(element, refusal);
    in_element = false;
    if (!scopes.empty()) {
      scopes.back().counting = false;
    }
    return visited;
  };
  while (true) {
    FbxToken token;
    if (!Next(p, size_, token, refusal)) {
      return false;
    }
    switch (token.kind) {
      case FbxTokenKind::Name: {
        if (!finish()) {
          return false;
        }
        const int level = static_cast<int>(scopes.size()) + 1;
        if (level > FBXStructure::kMaxNesting) {
          return Refuse(refusal, token.begin,
                        "scopes nested deeper than " + std::to_string(FBXStructure::kMaxNesting) + " levels");
        }
        element = FbxNode();
        element.name = View(token);
        element.level = level;
        element.offset = token.begin;
        element.begin = element.end = p;
        in_element = true;
        first_value = true;
        if (!scopes.empty() && scopes.back().array && element.name == "a") {
          Scope& array = scopes.back();
          // The library reads one "a" of an array, and which one it finds of two is not said.
          if (array.values.present) {
            return Refuse(refusal, token.begin,
                          "a second 'a' element in the array at byte " + Decimal(array.element.offset));
          }
          array.values.present = true;
          array.values.data = p;
          array.counting = true;
        }
        break;
      }
      case FbxTokenKind::Value:
        if (!in_element) {
          // A name cut off by the end of the file: a file still being written, most likely.
          if (token.end == size_ && !scopes.empty()) {
            return Refuse(
                refusal, token.begin,
                "unexpected end of file: the scope opened at byte " + Decimal(scopes.back().open) + " is not closed");
          }
          return Refuse(refusal, token.begin,
                        "unexpected token " + Shown(View(token)) + ", expected a name followed by ':'");
        }
        if (first_value) {
          element.begin = token.begin;
          first_value = false;
        }
        element.end = token.end;
        if (!scopes.empty() && scopes.back().counting) {
          FbxArrayRef& values = scopes.back().values;
          if (values.count == std::numeric_limits<std::uint32_t>::max()) {
            return Refuse(refusal, token.begin, "an array of more than " + Decimal(values.count) + " values");
          }
          ++values.count;
          values.length = token.end - values.data;
        }
        break;
      case FbxTokenKind::Comma:
        if (!in_element) {
          return Refuse(refusal, token.begin, "unexpected ',', expected a name followed by ':'");
        }
        break;
      case FbxTokenKind::Open: {
        if (!in_element) {
          return Refuse(refusal, token.begin, "unexpected '{', expected a name followed by ':'");
        }
        Scope scope;
        scope.open = token.begin;
        scope.element = element;
        std::string_view first;
        scope.array = ValueAt(element, 0, first) && !first.empty() && first[0] == '*';
        in_element = false;
        if (!scopes.empty()) {
          scopes.back().counting = false;
        }
        if (!visitor.Visit(element, refusal)) {
          return false;
        }
        scopes.push_back(scope);
        break;
      }
      case FbxTokenKind::Close: {
        if (!finish()) {
          return false;
        }
        if (scopes.empty()) {
          return Refuse(refusal, token.begin, "a '}' that closes no scope");
        }
        const Scope scope = scopes.back();
        scopes.pop_back();
        if (scope.array && !CloseArray(scope.element, scope.values, refusal)) {
          return false;
        }
        break;
      }
      case FbxTokenKind::End:
        if (!finish()) {
          return false;
        }
        if (!scopes.empty()) {
          return Refuse(
              refusal, size_,
              "unexpected end of file: the scope opened at byte " + Decimal(scopes.back().open) + " is not closed");
        }
        std::sort(arrays_.begin(), arrays_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return true;
    }
  }
}

bool FBXAsciiSyntax::CloseArray(const FbxNode& element, FbxArrayRef array, FbxRefusal& refusal) {
  std::string_view first;
  std::uint64_t declared = 0;
  const bool sized = ValueAt(element, 0, first) && !first.empty();
  const auto parsed = sized ? std::from_chars(first.data() + 1, first.data() + first.size(), declared)
                            : std::from_chars_result{first.data(), std::errc::invalid_argument};
  if (parsed.ec != std::errc() || parsed.ptr != first.data() + first.size()) {
    return Refuse(refusal, element.offset, "the array's size " + Shown(first) + " is not a number");
  }
  if (declared != array.count) {
    return Refuse(refusal, element.offset,
                  "the array declares " + Decimal(declared) + " values and holds " + Decimal(array.count));
  }
  array.present = true;
  array.offset = element.offset;
  array.type = 'a';
  if (IsPastLimit(array)) {
    return Refuse(refusal, element.offset, "the array declares " + Decimal(declared) + " values" + PastLimit());
  }
  if (!CountValues(array, refusal)) {
    return false;
  }
  arrays_.emplace_back(element.offset, array);
  return true;
}

FbxArrayRef FBXAsciiSyntax::Array(const FbxNode& node) const {
  const auto at = std::lower_bound(arrays_.begin(), arrays_.end(), node.offset,
                                   [](const auto& a, std::uint64_t offset) { return a.first < offset; });
  return at != arrays_.end() && at->first == node.offset ? at->second : FbxArrayRef();
}

bool FBXAsciiSyntax::ValueAt(const FbxNode& node, int index, std::string_view& out) const {
  std::uint64_t p = node.begin;
  FbxRefusal ignored;
  int at = 0;
  FbxToken token;
  while (Next(p, node.end, token, ignored) && token.kind != FbxTokenKind::End) {
    if (token.kind != FbxTokenKind::Value) {
      continue;
    }
    if (at++ == index) {
      out = View(token);
      return true;
    }
  }
  return false;
}

bool FBXAsciiSyntax::Has(const FbxNode& node, int index) const {
  std::string_view value;
  return ValueAt(node, index, value);
}

bool FBXAsciiSyntax::Text(const FbxNode& node, int index, std::string& out) const {
  std::string_view value;
  if (!ValueAt(node, index, value)) {
    return false;
  }
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  out.assign(value.data(), value.size());
  return true;
}

FbxIdReading FBXAsciiSyntax::Id(const FbxNode& node, int index, std::uint64_t& out, std::string& shown) const {
  std::string_view value;
  // The library's conversion reads the digits a value starts with, as an unsigned 64-bit
  // number, and gives up on a value that starts with anything else.
  if (!ValueAt(node, index, value) || value.empty() || value[0] < '0' || value[0] > '9') {
    return FbxIdReading::kUnreadable;
  }
  shown = Shown(value);
  const auto parsed = std::from_chars(value.data(), value.data() + value.size(), out);
  // An id of the file's own signed 64-bit type, written as it is.
  const bool plain = parsed.ec == std::errc() && parsed.ptr == value.data() + value.size() &&
                     out <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return plain ? FbxIdReading::kPlain : FbxIdReading::kLenient;
}

template <typename Number>
bool FBXAsciiSyntax::Numbers(const FbxArrayRef& array, std::vector<Number>& out, FbxRefusal& refusal) const {
  out.clear();
  out.reserve(array.count);
  std::uint64_t p = array.data;
  const std::uint64_t end = array.data + array.length;
  FbxToken token;
  while (Next(p, end, token, refusal) && token.kind != FbxTokenKind::End) {
    if (token.kind != FbxTokenKind::Value) {
      continue;
    }
    const std::string_view text = View(token);
    Number value{};
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
      return Refuse(refusal, token.begin,
                    "the value " + Shown(text) + " of the array at byte " + Decimal(array.offset) + " is not " +
                        (std::is_integral<Number>::value ? "a 32-bit integer" : "a number"));
    }
    out.push_back(value);
  }
  return true;
}

bool FBXAsciiSyntax::Reals(const FbxArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const {
  return Numbers(array, out, refusal);
}

bool FBXAsciiSyntax::Integers(const FbxArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const {
  return Numbers(array, out, refusal);
}

}  // namespace moxtrell
