// Reading render-state descriptions from JSON: value names with the default each falls back
// to, and the walk over a description's keys that the blend, depth and rasterizer states share.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <v8.h>

#include "core/Log.h"

namespace moxtrell {

template <typename T>
struct NamedValue {
  const char* name;
  T value;
};

// The names one kind of value may take in a description. Any other name logs
// "Unknown <what> '<name>', defaulting to '<fallback's name>'" and gives the fallback.
template <typename T>
struct NameTable {
  const char* what;
  LogSeverity severity;
  const NamedValue<T>* names;
  std::size_t count;
  std::size_t fallback;

  T Find(const std::string& name) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (name == names[i].name) {
        return names[i].value;
      }
    }
    Log(severity, std::string("Unknown ") + what + " '" + name + "', defaulting to '" +
                      names[fallback].name + "'");
    return names[fallback].value;
  }
};

template <typename T, std::size_t N>
constexpr NameTable<T> MakeNameTable(const char* what, LogSeverity severity,
                                     const NamedValue<T> (&names)[N], std::size_t fallback) {
  return NameTable<T>{what, severity, names, N, fallback};
}

// Descriptions read every value as its string form: only the text "true" is true.
inline bool BooleanFromText(const std::string& text) { return text == "true"; }

template <typename Desc>
struct StateField {
  const char* key;
  void (*apply)(Desc& description, const std::string& value);
};

// How one kind of state reads its description.
template <typename Desc>
struct StateFormat {
  // As the messages name it: "blend state", "depth state", "rasterizer state".
  const char* kind;
  // An unknown key is logged as before + key + after and skipped.
  const char* unknown_field_before;
  const char* unknown_field_after;
  Desc (*defaults)();
  const StateField<Desc>* fields;
  std::size_t field_count;
};

// Calls visit with each own key of the object, in property order, and the string form of
// its value.
void ForEachDescriptionKey(v8::Local<v8::Object> object,
                           const std::function<void(const std::string&, const std::string&)>& visit);

// The text as a JSON object in the caller's handle scope. Logs "Invalid JSON for <kind>" or
// "Input JSON is not of an object type for a <kind>" and gives false otherwise.
bool DescriptionFromJson(const std::string& text, const char* kind, v8::Local<v8::Object>& object);

// The defaults with the object's keys applied; an empty handle gives the defaults.
template <typename Desc>
Desc Describe(const StateFormat<Desc>& format, v8::Local<v8::Object> object) {
  Desc description = format.defaults();
  if (object.IsEmpty()) {
    return description;
  }
  ForEachDescriptionKey(object, [&](const std::string& key, const std::string& value) {
    for (std::size_t i = 0; i < format.field_count; ++i) {
      if (key == format.fields[i].key) {
        format.fields[i].apply(description, value);
        return;
      }
    }
    Log(LogSeverity::Error,
        std::string(format.unknown_field_before) + key + format.unknown_field_after);
  });
  return description;
}

}  // namespace moxtrell
