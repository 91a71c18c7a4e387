// The name among others that a misspelt name most likely meant.
#pragma once

#include <string>
#include <vector>

#include <v8.h>

namespace moxtrell {

// The candidate closest to name, ignoring case, when it is within a quarter of name's length
// (at least one) of edits (insert, delete, replace, swap two neighbours); empty when none is.
std::string NearMiss(const std::string& name, const std::vector<std::string>& candidates);

// The same over the names of an object's own properties.
std::string NearMissProperty(v8::Local<v8::Object> object, const std::string& name);

}  // namespace moxtrell
