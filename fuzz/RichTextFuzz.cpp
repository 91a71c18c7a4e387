// Fuzz target for the rich-text parser and the UTF conversions beneath it. The parser may only
// ever report its two markup errors; anything else (a crash, a sanitizer report, a record
// without exactly one flag, an unstable conversion) stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/fonts/RichTextMarkup.h"
#include "platform/TextConversion.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void CheckParse(const std::u16string& text) {
  std::vector<moxtrell::RichTextMarkup> records;
  moxtrell::Fault error;
  if (!moxtrell::RichTextParser::TryParse(text, records, error)) {
    Require(StartsWith(error.message, "Unknown rich text tag found! Aborting\n\n\t") ||
                StartsWith(error.message, "RichText formatting error! Aborting\n\n\t"),
            "only the two markup errors");
    Require(error.context == "RichTextParser::Parse", "error context");
  }
  for (const moxtrell::RichTextMarkup& record : records) {
    const int flags = record.has_size + record.bold + record.italic + record.has_colour +
                      record.is_icon + record.is_text + record.has_font;
    Require(flags == 1, "exactly one flag per record");
    for (const float channel : record.colour) {
      Require(channel >= 0.0f && channel <= 1.0f, "colour channels within 0 to 1");
    }
  }
}

// Once through the converters, text has no lone surrogates left and must come back unchanged.
void CheckStable(const std::u16string& converted) {
  Require(moxtrell::Utf8ToUtf16(moxtrell::Utf16ToUtf8(converted)) == converted,
          "UTF-16 -> UTF-8 -> UTF-16 round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as UTF-8, the way scripts hand text to a text element.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string from_utf8 = moxtrell::Utf8ToUtf16(bytes);
  CheckStable(from_utf8);
  CheckParse(from_utf8);

  // The same bytes as raw UTF-16 code units, lone surrogates and all.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckStable(moxtrell::Utf8ToUtf16(moxtrell::Utf16ToUtf8(units)));
  CheckParse(units);
  return 0;
}
