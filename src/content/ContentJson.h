// What the renderer's JSON readers share: object tests, keys and files read as one object.
#pragma once

#include <string>

#include <v8.h>

namespace moxtrell {

// A JSON object in the sense of the content files: neither an array nor null.
bool IsJsonObject(const v8::Local<v8::Value>& value);

// The value of key, undefined when the object lacks it.
v8::Local<v8::Value> JsonProperty(v8::Local<v8::Object> object, const std::string& key);

// The string form of a value, as the script engine writes it ("undefined" for a missing key).
std::string JsonText(const v8::Local<v8::Value>& value);

// Reads the game directory's file at path and parses it as one JSON object in the caller's
// handle scope. On failure logs, with noun "effect" and article "an":
// "Could not open effect file '<path>'", "Invalid JSON for effect '<path>'" or
// "Input JSON is not of an object type for an effect '<path>'", and gives false.
bool ReadJsonObjectFile(const std::string& path, const char* noun, const char* article,
                        v8::Local<v8::Object>& object);

}  // namespace moxtrell
