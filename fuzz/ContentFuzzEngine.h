// What the JSON content fuzz targets share: one engine on a hidden window with its render
// device, and a content file loaded, reloaded and unloaded from each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/Content.h"

namespace moxtrell::fuzz {

// Starts the engine once, in a fresh game directory holding a texture and an effect that
// inputs may name ("textures/white.tga", "effects/base.json").
void StartContentEngine();

// Writes the input as the file at path, loads it as content of the type, reloads it from a
// second copy of the same bytes, and unloads it again at the end of a frame.
void LoadContentInput(const ContentTypes& type, const std::string& path, const uint8_t* data, size_t size);

}  // namespace moxtrell::fuzz
