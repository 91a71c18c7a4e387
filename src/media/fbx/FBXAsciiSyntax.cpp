// The ASCII form of FBX files: scopes checked for nesting and closing, arrays' declared sizes
// against the values they hold.
#include "media/fbx/FBXAsciiSyntax.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

namespace moxtrell {

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool IsSpecial(unsigned char c) { return c == '{' || c == '}' || c == ',' || c == ':' || c == '"' || c == ';'; }

}  // namespace

bool FBXAsciiSyntax::Next(std::uint64_t& p, std::uint64_t end, FbxToken& token, FbxRefusal& refusal) const {
  while (p < end) {
    if (IsSpace(data_[p])) {
      ++p;
    } else if (data_[p] == ';') {
      // A comment, to the end of the line.
      while (p < end && data_[p] != '\n') {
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
  // A scope opened by an element. An array's element ("Name: *N { a: ... }") is reported when
  // its scope closes, once the number of its values is known; nothing inside it is reported.
  struct Scope {
    std::uint64_t open = 0;
    FbxNode element;
    bool array = false;
    bool quiet = false;     // an array's scope or one inside it
    bool counting = false;  // in the array's "a" element
  };
  std::vector<Scope> scopes;
  FbxNode element;
  bool in_element = false;
  bool first_value = false;
  std::uint64_t p = 0;
  auto quiet = [&] { return !scopes.empty() && scopes.back().quiet; };
  auto finish = [&] {
    if (in_element && !quiet()) {
      visitor.Visit(element);
    }
    in_element = false;
    if (!scopes.empty()) {
      scopes.back().counting = false;
    }
  };
  while (true) {
    FbxToken token;
    if (!Next(p, size_, token, refusal)) {
      return false;
    }
    switch (token.kind) {
      case FbxTokenKind::Name: {
        finish();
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
        if (!scopes.empty() && scopes.back().array && element.name == "a" && !scopes.back().element.array.present) {
          FbxArrayRef& array = scopes.back().element.array;
          array.present = true;
          array.data = p;
          scopes.back().counting = true;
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
          FbxArrayRef& array = scopes.back().element.array;
          if (array.count == std::numeric_limits<std::uint32_t>::max()) {
            return Refuse(refusal, token.begin, "an array of more than " + Decimal(array.count) + " values");
          }
          ++array.count;
          array.length = token.end - array.data;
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
        scope.quiet = scope.array || quiet();
        if (!scope.quiet) {
          visitor.Visit(element);
        }
        in_element = false;
        if (!scopes.empty()) {
          scopes.back().counting = false;
        }
        scopes.push_back(scope);
        break;
      }
      case FbxTokenKind::Close: {
        finish();
        if (scopes.empty()) {
          return Refuse(refusal, token.begin, "a '}' that closes no scope");
        }
        Scope scope = scopes.back();
        scopes.pop_back();
        if (scope.array && !CloseArray(scope.element, refusal)) {
          return false;
        }
        if (scope.array && !quiet()) {
          visitor.Visit(scope.element);
        }
        break;
      }
      case FbxTokenKind::End:
        finish();
        if (!scopes.empty()) {
          return Refuse(
              refusal, size_,
              "unexpected end of file: the scope opened at byte " + Decimal(scopes.back().open) + " is not closed");
        }
        return true;
    }
  }
}

bool FBXAsciiSyntax::CloseArray(FbxNode& element, FbxRefusal& refusal) const {
  std::string_view first;
  std::uint64_t declared = 0;
  const bool sized = ValueAt(element, 0, first) && !first.empty();
  const auto parsed = sized ? std::from_chars(first.data() + 1, first.data() + first.size(), declared)
                            : std::from_chars_result{first.data(), std::errc::invalid_argument};
  if (parsed.ec != std::errc() || parsed.ptr != first.data() + first.size()) {
    return Refuse(refusal, element.offset, "the array's size " + Shown(first) + " is not a number");
  }
  FbxArrayRef& array = element.array;
  if (declared != array.count) {
    return Refuse(refusal, element.offset,
                  "the array declares " + Decimal(declared) + " values and holds " + Decimal(array.count));
  }
  array.present = true;
  array.offset = element.offset;
  array.type = 'a';
  return true;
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
      if (out.size() >= 2 && out.front() == '"' && out.back() == '"') {
        out = out.substr(1, out.size() - 2);
      }
      return true;
    }
  }
  return false;
}

bool FBXAsciiSyntax::Text(const FbxNode& node, int index, std::string& out) const {
  std::string_view value;
  if (!ValueAt(node, index, value)) {
    return false;
  }
  out.assign(value.data(), value.size());
  return true;
}

bool FBXAsciiSyntax::Integer(const FbxNode& node, int index, std::int64_t& out) const {
  std::string_view value;
  if (!ValueAt(node, index, value) || value.empty()) {
    return false;
  }
  const auto parsed = std::from_chars(value.data(), value.data() + value.size(), out);
  return parsed.ec == std::errc() && parsed.ptr == value.data() + value.size();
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
