// Fuzz target for material files: maps, cube maps, colours and numbers from any bytes.
#include "ContentFuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  moxtrell::fuzz::StartContentEngine();
  moxtrell::fuzz::LoadContentInput(moxtrell::ContentTypes::Material, "materials/fuzz.json", data, size);
  return 0;
}
