// Small builders the script functions share: enumeration globals and plain result objects.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <v8.h>

namespace moxtrell {

using ScriptNumberField = std::pair<const char*, double>;

// A new plain object whose properties are the given numbers, in the given order, as the
// {x, y, z} and {r, g, b, a} results of the renderer's getters.
v8::Local<v8::Object> NewNumberObject(std::initializer_list<ScriptNumberField> fields);

// Registers a global enumeration object (a plain object of numbers, without toString).
void RegisterEnumeration(const std::string& name, std::initializer_list<ScriptNumberField> fields);

}  // namespace moxtrell
