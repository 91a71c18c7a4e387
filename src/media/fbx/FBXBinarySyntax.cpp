// The binary form of FBX files (7.x, with 32- or 64-bit record fields): records checked against
// the bytes that hold them, arrays against their declared sizes.
#include "media/fbx/FBXBinarySyntax.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>

#include "jobs/ParallelJobs.h"

namespace moxtrell {

namespace {

// The library takes any file that starts with these 18 bytes for a binary one.
constexpr unsigned char kBinaryMagic[] = "Kaydara FBX Binary";
constexpr std::size_t kMagicSize = 18;
constexpr std::size_t kSignatureSize = 23;     // the magic, two spaces, 0, 0x1a, 0
constexpr std::size_t kBinaryHeaderSize = 27;  // the signature and the version
// Compressed arrays nobody reads into memory are inflated through this much of it, whatever
// size they declare.
constexpr std::size_t kInflateChunk = 64 * 1024;
// Deflate writes no more than 1032 bytes for each byte it reads (a run of one byte value in
// matches of 258 bytes at 2 bits each): an array declaring more than that of its data is refused
// by the stream before any memory is taken for it.
constexpr std::uint64_t kMostInflated = 1032;
// Below this many compressed bytes for each thread, starting threads costs more than it saves.
constexpr std::uint64_t kCompressedPerThread = 64 * 1024;

// The records whose arrays the library reads, and so allocates and inflates: the others' arrays
// are only checked, and handed on compressed.
bool IsReadByLibrary(std::string_view name) {
  static const std::string_view read[] = {
      "Vertices", "PolygonVertexIndex", "Normals", "NormalsIndex", "UV", "UVIndex", "Colors", "ColorIndex",
      "Tangents", "Tangent", "TangentsIndex", "TangentIndex", "Binormals", "Binormal", "BinormalsIndex",
      "BinormalIndex", "Materials", "Indexes", "Weights", "Transform", "TransformLink", "FullWeights", "KeyTime",
      "KeyValueFloat", "KeyAttrDataFloat", "KeyAttrFlags", "Points", "PointsIndex"};
  return std::find(std::begin(read), std::end(read), name) != std::end(read);
}

// Each thread's own: checks run on several at once.
unsigned char* InflateBuffer() {
  static thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[kInflateChunk]);
  return buffer.get();
}

libdeflate_decompressor* Decompressor() {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  static thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
  return decompressor.get();
}

std::uint64_t Read32(const unsigned char* p) {
  return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{p[2]} << 16 | std::uint64_t{p[3]} << 24;
}

std::uint64_t Read64(const unsigned char* p) { return Read32(p) | Read32(p + 4) << 32; }

std::size_t ElementSize(char type) {
  switch (type) {
    case 'f':
    case 'i':
      return 4;
    case 'd':
    case 'l':
      return 8;
    case 'b':
    case 'c':
      return 1;
    default:
      return 0;
  }
}

std::uint64_t DeclaredBytes(const FbxArrayRef& array) { return std::uint64_t{array.count} * ElementSize(array.type); }

// How a refusal names an array's declared size.
std::string Declared(const FbxArrayRef& array) {
  return "the array declares " + FBXSyntax::Decimal(array.count) + " values of " +
         FBXSyntax::Decimal(ElementSize(array.type)) + " bytes (" + FBXSyntax::Decimal(DeclaredBytes(array)) +
         " bytes)";
}

}  // namespace

bool FBXBinarySyntax::Recognises(const unsigned char* data, std::size_t size) {
  return size >= kMagicSize && std::memcmp(data, kBinaryMagic, kMagicSize) == 0;
}

bool FBXBinarySyntax::ReadProperty(std::uint64_t& p, std::uint64_t end, FbxProperty& property,
                                   FbxRefusal& refusal) const {
  const std::uint64_t at = p;
  auto need = [&](std::uint64_t bytes) { return bytes <= end - p; };
  if (!need(1)) {
    return Refuse(refusal, at, "the record's properties run past the end of its property list");
  }
  property = FbxProperty();
  property.type = static_cast<char>(data_[p]);
  p += 1;
  std::uint64_t size = 0;
  switch (property.type) {
    case 'C':
    case 'B':
      size = 1;
      break;
    case 'Y':
      size = 2;
      break;
    case 'I':
    case 'F':
      size = 4;
      break;
    case 'D':
    case 'L':
      size = 8;
      break;
    case 'S':
    case 'R':
      if (!need(4)) {
        return Refuse(refusal, at, "a text runs past the end of the record's property list");
      }
      size = Read32(data_ + p);
      p += 4;
      break;
    case 'f':
    case 'd':
    case 'i':
    case 'l':
    case 'b':
    case 'c':
      if (!need(12)) {
        return Refuse(refusal, at, "an array runs past the end of the record's property list");
      }
      property.count = static_cast<std::uint32_t>(Read32(data_ + p));
      property.encoding = static_cast<std::uint32_t>(Read32(data_ + p + 4));
      size = Read32(data_ + p + 8);
      p += 12;
      break;
    default:
      return Refuse(refusal, at,
                    "unknown property type " + Shown(std::string_view(reinterpret_cast<const char*>(data_ + at), 1)));
  }
  if (!need(size)) {
    return Refuse(refusal, at,
                  "a property of " + Decimal(size) + " bytes runs past the end of the record's property list");
  }
  property.data = p;
  property.length = size;
  p += size;
  return true;
}

FbxArrayRef FBXBinarySyntax::ToArray(const FbxProperty& property, std::uint64_t offset) {
  FbxArrayRef array;
  array.present = true;
  array.offset = offset;
  array.data = property.data;
  array.length = property.length;
  array.count = property.count;
  array.type = property.type;
  array.encoding = property.encoding;
  return array;
}

bool FBXBinarySyntax::CheckArray(const FbxArrayRef& array, FbxRefusal& refusal) {
  if (array.encoding != 0) {
    return Refuse(refusal, array.offset, "the array's encoding " + Decimal(array.encoding) + " is unknown");
  }
  if (array.length != DeclaredBytes(array)) {
    return Refuse(refusal, array.offset, Declared(array) + " but holds " + Decimal(array.length) + " bytes");
  }
  if (IsPastLimit(array)) {
    return Refuse(refusal, array.offset, Declared(array) + PastLimit());
  }
  return CountValues(array, refusal);
}

bool FBXBinarySyntax::Inflate(const FbxArrayRef& array, unsigned char* out, FbxRefusal& refusal) const {
  const std::uint64_t at = array.offset;
  const std::uint64_t declared = DeclaredBytes(array);
  // Data that goes on past the limits is refused for its size, whatever would follow.
  const bool past = IsPastLimit(array);
  const std::uint64_t limit = FBXStructure::kMaxArrayValues * ElementSize(array.type);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return Refuse(refusal, at, "the array cannot be inflated (zlib has no memory for it)");
  }
  stream.next_in = const_cast<unsigned char*>(data_ + array.data);
  stream.avail_in = static_cast<uInt>(array.length);
  out = past ? nullptr : out;
  unsigned char* const chunk = out == nullptr ? InflateBuffer() : nullptr;
  std::uint64_t produced = 0;
  unsigned char beyond = 0;  // where data past the declared size shows itself
  std::string wrong;
  while (true) {
    unsigned char* target = chunk;
    std::uint64_t room = kInflateChunk;
    if (out != nullptr) {
      target = produced < declared ? out + produced : &beyond;
      room = produced < declared ? std::min<std::uint64_t>(declared - produced, kInflateChunk) : 1;
    }
    stream.next_out = target;
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (produced > declared) {
      wrong = " but its data inflates to more";
      break;
    }
    if (past && produced > limit) {
      wrong = PastLimit();
      break;
    }
    if (result == Z_STREAM_END) {
      if (produced != declared) {
        wrong = " but its data inflates to " + Decimal(produced) + " bytes";
      }
      break;
    }
    if (result == Z_BUF_ERROR && stream.avail_in == 0) {
      wrong = " but its compressed data stops after " + Decimal(produced) + " bytes, before its stream ends";
      break;
    }
    if (result != Z_OK) {
      inflateEnd(&stream);
      const std::string why = stream.msg != nullptr ? stream.msg : "damaged data";
      return Refuse(refusal, at, "the array's compressed data is damaged (zlib: " + why + ")");
    }
  }
  inflateEnd(&stream);
  if (!wrong.empty()) {
    return Refuse(refusal, at, Declared(array) + wrong);
  }
  return true;
}

bool FBXBinarySyntax::InflateInPlace(const FbxArrayRef& array, unsigned char* out) const {
  const unsigned char* in = data_ + array.data;
  const std::size_t declared = static_cast<std::size_t>(DeclaredBytes(array));
  // The header as zlib takes it: deflate with a window of at most 32 KB, the check bits right,
  // no preset dictionary. The deflate data is inflated raw and its checksum, the four bytes
  // after it, checked here against what came out.
  if (array.length < 2) {
    return false;
  }
  const unsigned method = in[0];
  const unsigned flags = in[1];
  if ((method & 15) != 8 || (method >> 4) > 7 || (method * 256 + flags) % 31 != 0 || (flags & 0x20) != 0) {
    return false;
  }
  libdeflate_decompressor* const decompressor = Decompressor();
  std::size_t used = 0;
  // Exactly the declared bytes, or it fails.
  if (decompressor == nullptr ||
      libdeflate_deflate_decompress_ex(decompressor, in + 2, static_cast<std::size_t>(array.length - 2), out,
                                       declared, &used, nullptr) != LIBDEFLATE_SUCCESS ||
      array.length - 2 - used < 4) {
    return false;
  }
  const unsigned char* trailer = in + 2 + used;
  const std::uint64_t checksum = std::uint64_t{trailer[0]} << 24 | std::uint64_t{trailer[1]} << 16 |
                                 std::uint64_t{trailer[2]} << 8 | trailer[3];
  return libdeflate_adler32(1, out, declared) == checksum;
}

void FBXBinarySyntax::Copy(std::uint64_t from, std::uint64_t to) {
  if (expanding() && !expanded_->Append(data_ + from, static_cast<std::size_t>(to - from))) {
    expanding_ = false;
  }
}

void FBXBinarySyntax::PutField(std::size_t at, std::uint64_t value, std::uint64_t field) {
  if (!expanding()) {
    return;
  }
  if (field == 4 && value > std::numeric_limits<std::uint32_t>::max()) {
    expanding_ = false;
    return;
  }
  unsigned char* p = expanded_->At(at);
  for (std::uint64_t i = 0; i < field; ++i) {
    p[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

bool FBXBinarySyntax::Walk(FbxNodeVisitor& visitor, FbxRefusal& refusal) {
  values_ = 0;
  // What the walk writes never takes more than the file: an array it leaves out for inflating
  // keeps only its header of the same size.
  expanding_ = expanded_ != nullptr && expanded_->Reserve(size_);
  inflated_.clear();
  pending_.clear();
  pending_bytes_ = 0;
  FbxRefusal stop;
  const bool walked = WalkRecords(visitor, stop);
  // The copy at once, of its whole size: the arrays inflate straight into their places.
  FbxExpandedFile placed;
  const bool placing =
      walked && expanding() && pending_bytes_ > 0 && placed.Reserve(expanded_->size() + pending_bytes_);
  // The arrays come before where the walk stopped: one of them refused is the first fault.
  const bool checked = CheckPending(refusal, placing ? &placed : nullptr);
  if (checked && !walked) {
    refusal = stop;
  }
  if (checked && walked && placing && expanding()) {
    PlacePending(placed);
    *expanded_ = std::move(placed);
    for (const Pending& noted : pending_) {
      if (noted.inflating) {
        inflated_.emplace_back(noted.array.data, noted.placed);
      }
    }
  } else if (expanded_ != nullptr) {
    // An expansion that gained nothing is dropped.
    expanded_->Clear();
    inflated_.clear();
  }
  pending_.clear();
  return checked && walked;
}

bool FBXBinarySyntax::CheckPending(FbxRefusal& refusal, FbxExpandedFile* placed) {
  std::uint64_t compressed = 0;
  for (const Pending& noted : pending_) {
    compressed += noted.array.length;
  }
  if (placed != nullptr) {
    placed->Fill();
  }
  // The longest first, so that a large array never waits behind small ones for a thread:
  // zlib's time goes with the bytes it writes and, about eight times as much, those it reads.
  std::vector<std::size_t> order(pending_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  const auto work = [&](std::size_t i) { return DeclaredBytes(pending_[i].array) + 8 * pending_[i].array.length; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return work(a) > work(b); });
  RunJobs(
      pending_.size(),
      [&](std::size_t job) {
        Pending& noted = pending_[order[job]];
        if (placed != nullptr && noted.inflating && InflateInPlace(noted.array, placed->At(noted.placed))) {
          noted.checked = true;
          noted.inflated = true;
          return;
        }
        // As a stream, which says what is wrong with it.
        noted.checked = Inflate(noted.array, nullptr, noted.refusal);
      },
      static_cast<std::size_t>(compressed / kCompressedPerThread));
  for (Pending& noted : pending_) {
    if (!noted.checked) {
      refusal = noted.refusal;
      return false;
    }
    if (noted.inflating && !noted.inflated) {
      expanding_ = false;
    }
  }
  return true;
}

void FBXBinarySyntax::PlacePending(FbxExpandedFile& placed) const {
  // What the walk wrote goes around the arrays, piece by piece.
  std::size_t from = 0;
  std::size_t to = 0;
  for (const Pending& noted : pending_) {
    if (!noted.inflating) {
      continue;
    }
    std::memcpy(placed.At(to), expanded_->At(from), noted.written - from);
    to = noted.placed + static_cast<std::size_t>(DeclaredBytes(noted.array));
    from = noted.written;
  }
  std::memcpy(placed.At(to), expanded_->At(from), expanded_->size() - from);
}

bool FBXBinarySyntax::WalkRecords(FbxNodeVisitor& visitor, FbxRefusal& refusal) {
  if (size_ < kBinaryHeaderSize) {
    return Refuse(refusal, 0,
                  "the file ends inside the binary form's header of " + Decimal(kBinaryHeaderSize) + " bytes");
  }
  const std::uint64_t version = Read32(data_ + kSignatureSize);
  // From version 7.5 on, record fields are 64-bit and the end record is 25 bytes long.
  const bool wide = version >= 7500;
  const std::uint64_t field = wide ? 8 : 4;
  const std::uint64_t head = 3 * field + 1;
  const std::uint64_t sentinel = head;
  const std::uint64_t size = size_;
  struct Open {
    std::uint64_t end;       // the record's end
    std::uint64_t children;  // where its nested records end: its end record follows
    std::size_t written;     // where the record starts in the expanded file
  };
  std::vector<Open> open;
  std::uint64_t p = kBinaryHeaderSize;
  Copy(0, p);
  // The end record and the footer as they are.
  const auto finish = [&](std::uint64_t from) {
    Copy(from, size);
    return true;
  };
  while (true) {
    if (!open.empty() && p == open.back().children) {
      Copy(p, open.back().end);
      PutField(open.back().written, Placed(), field);
      p = open.back().end;
      open.pop_back();
      continue;
    }
    const std::uint64_t limit = open.empty() ? size : open.back().children;
    if (limit - p < head) {
      if (open.empty()) {
        // The end of the top level without an end record: what follows is no record.
        return finish(p);
      }
      return Refuse(
          refusal, p,
          "a record's header runs past the end of the record holding it (byte " + Decimal(open.back().end) + ")");
    }
    const unsigned char* at = data_ + p;
    const std::uint64_t end = wide ? Read64(at) : Read32(at);
    const std::uint64_t count = wide ? Read64(at + 8) : Read32(at + 4);
    const std::uint64_t list = wide ? Read64(at + 16) : Read32(at + 8);
    const std::uint64_t name_size = at[3 * field];
    if (end == 0 && open.empty()) {
      // The top level's end record; the footer follows.
      return finish(p);
    }
    if (end > limit) {
      if (open.empty()) {
        return Refuse(
            refusal, p,
            "the record ends at byte " + Decimal(end) + ", out of range of the file's " + Decimal(size) + " bytes");
      }
      return Refuse(refusal, p,
                    "the record ends at byte " + Decimal(end) +
                        ", past the end of the records nested in the one holding it (byte " + Decimal(limit) + ")");
    }
    if (end < p + head + name_size) {
      return Refuse(refusal, p, "the record ends at byte " + Decimal(end) + ", before its own header and name do");
    }
    const int level = static_cast<int>(open.size()) + 1;
    if (level > FBXStructure::kMaxNesting) {
      return Refuse(refusal, p, "records nested deeper than " + std::to_string(FBXStructure::kMaxNesting) + " levels");
    }
    const std::uint64_t begin = p + head + name_size;
    if (list > end - begin) {
      return Refuse(
          refusal, p,
          "the record's property list of " + Decimal(list) + " bytes runs past its end (byte " + Decimal(end) + ")");
    }
    FbxNode node;
    node.name = std::string_view(reinterpret_cast<const char*>(at + head), name_size);
    node.level = level;
    node.offset = p;
    node.begin = begin;
    node.end = begin + list;
    const std::size_t written = expanding() ? expanded_->size() : 0;
    const std::size_t placed = Placed();
    Copy(p, begin);
    std::uint64_t q = begin;
    for (std::uint64_t i = 0; i < count; ++i) {
      FbxProperty property;
      const std::uint64_t property_at = q;
      if (!ReadProperty(q, node.end, property, refusal)) {
        return false;
      }
      if (ElementSize(property.type) == 0) {
        Copy(property_at, q);
        continue;
      }
      const FbxArrayRef array = ToArray(property, property_at);
      if (array.encoding != 1) {
        Copy(property_at, q);
        if (!CheckArray(array, refusal)) {
          return false;
        }
        continue;
      }
      // One past the limits is refused once it has been inflated as far as them; the others
      // count towards the limit of all the file's arrays.
      if (!IsPastLimit(array) && !CountValues(array, refusal)) {
        return false;
      }
      Pending noted;
      noted.array = array;
      noted.inflating = expanding() && !IsPastLimit(array) && IsReadByLibrary(node.name) &&
                        DeclaredBytes(array) <= kMostInflated * array.length;
      if (noted.inflating) {
        // Stored raw: the type, the count, encoding 0 and the inflated size, then the data.
        unsigned char raw[13] = {static_cast<unsigned char>(array.type)};
        const std::uint64_t fields[3] = {array.count, 0, DeclaredBytes(array)};
        for (int f = 0; f < 3; ++f) {
          for (int b = 0; b < 4; ++b) {
            raw[1 + 4 * f + b] = static_cast<unsigned char>(fields[f] >> (8 * b));
          }
        }
        if (!expanded_->Append(raw, sizeof(raw))) {
          expanding_ = false;
          noted.inflating = false;
        } else {
          noted.written = expanded_->size();
          noted.placed = Placed();
          pending_bytes_ += static_cast<std::size_t>(DeclaredBytes(array));
        }
      } else {
        Copy(property_at, q);
      }
      pending_.push_back(std::move(noted));
    }
    // Bytes past the last property stay, for the library to find as it would in the file.
    Copy(q, node.end);
    if (expanding()) {
      PutField(written + 2 * field, Placed() - (placed + (begin - p)), field);
    }
    node.count = count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                   : static_cast<std::uint32_t>(count);
    if (!visitor.Visit(node, refusal)) {
      return false;
    }
    if (node.end == end) {
      PutField(written, Placed(), field);
      p = end;
      continue;
    }
    // Nested records, then an end record.
    if (end - node.end < sentinel) {
      return Refuse(refusal, p, "the record's nested records leave no room for their end record");
    }
    open.push_back(Open{end, end - sentinel, written});
    p = node.end;
  }
}

bool FBXBinarySyntax::PropertyAt(const FbxNode& node, int index, FbxProperty& property) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= node.count) {
    return false;
  }
  std::uint64_t p = node.begin;
  FbxRefusal ignored;
  for (int i = 0; i <= index; ++i) {
    if (!ReadProperty(p, node.end, property, ignored)) {
      return false;
    }
  }
  return true;
}

bool FBXBinarySyntax::Has(const FbxNode& node, int index) const {
  FbxProperty property;
  return PropertyAt(node, index, property);
}

bool FBXBinarySyntax::Text(const FbxNode& node, int index, std::string& out) const {
  FbxProperty property;
  if (!PropertyAt(node, index, property) || property.type != 'S') {
    return false;
  }
  out.assign(reinterpret_cast<const char*>(data_ + property.data), property.length);
  return true;
}

FbxIdReading FBXBinarySyntax::Id(const FbxNode& node, int index, std::uint64_t& out, std::string& shown) const {
  FbxProperty property;
  // The library reads an id from a 64-bit integer only, as an unsigned one.
  if (!PropertyAt(node, index, property) || property.type != 'L') {
    return FbxIdReading::kUnreadable;
  }
  out = Read64(data_ + property.data);
  shown = Decimal(out);
  return FbxIdReading::kPlain;
}

FbxArrayRef FBXBinarySyntax::Array(const FbxNode& node) const {
  FbxProperty property;
  if (!PropertyAt(node, 0, property) || ElementSize(property.type) == 0) {
    return FbxArrayRef();
  }
  return ToArray(property, node.offset);
}

FbxStoredArray FBXBinarySyntax::Stored(const FbxArrayRef& array) const {
  FbxStoredArray stored;
  if (!array.present) {
    return stored;
  }
  // The walk checked the declared size against the data, so the values fill what is there.
  if (array.encoding == 0) {
    stored.values = data_ + array.data;
  } else if (expanded_ != nullptr && !expanded_->empty()) {
    const auto at = std::lower_bound(inflated_.begin(), inflated_.end(), std::make_pair(array.data, std::size_t{0}));
    if (at != inflated_.end() && at->first == array.data) {
      stored.values = expanded_->At(at->second);
    }
  }
  if (stored.values != nullptr) {
    stored.count = array.count;
    stored.type = array.type;
  }
  return stored;
}

bool FBXBinarySyntax::Values(const FbxArrayRef& array, unsigned char* out, FbxRefusal& refusal) const {
  // The walk checked the declared size against the data, so it is the size of what is there.
  if (array.encoding == 0) {
    if (array.length > 0) {
      std::memcpy(out, data_ + array.data, array.length);
    }
    return true;
  }
  if (expanded_ != nullptr && !expanded_->empty()) {
    const auto at = std::lower_bound(inflated_.begin(), inflated_.end(), std::make_pair(array.data, std::size_t{0}));
    if (at != inflated_.end() && at->first == array.data) {
      std::memcpy(out, expanded_->At(at->second), static_cast<std::size_t>(DeclaredBytes(array)));
      return true;
    }
  }
  return Inflate(array, out, refusal);
}

template <typename Stored, typename Number>
bool FBXBinarySyntax::Convert(const FbxArrayRef& array, std::vector<Number>& out, FbxRefusal& refusal) const {
  out.resize(array.count);
  if (std::is_same<Stored, Number>::value) {
    return Values(array, reinterpret_cast<unsigned char*>(out.data()), refusal);
  }
  std::vector<Stored> stored(array.count);
  if (!Values(array, reinterpret_cast<unsigned char*>(stored.data()), refusal)) {
    return false;
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (std::is_integral<Number>::value) {
      // Past the 32-bit range no index names anything: -1 is refused where it is used.
      const bool fits = stored[i] >= static_cast<Stored>(std::numeric_limits<std::int32_t>::min()) &&
                        stored[i] <= static_cast<Stored>(std::numeric_limits<std::int32_t>::max());
      out[i] = fits ? static_cast<Number>(stored[i]) : static_cast<Number>(-1);
    } else {
      out[i] = static_cast<Number>(stored[i]);
    }
  }
  return true;
}

bool FBXBinarySyntax::Reals(const FbxArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const {
  if (array.type == 'd') {
    return Convert<double>(array, out, refusal);
  }
  if (array.type == 'f') {
    return Convert<float>(array, out, refusal);
  }
  return Refuse(refusal, array.offset, "the array holds no real numbers");
}

bool FBXBinarySyntax::Integers(const FbxArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const {
  if (array.type == 'i') {
    return Convert<std::int32_t>(array, out, refusal);
  }
  if (array.type == 'l') {
    return Convert<std::int64_t>(array, out, refusal);
  }
  return Refuse(refusal, array.offset, "the array holds no integers");
}

}  // namespace moxtrell
