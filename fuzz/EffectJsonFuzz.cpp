// Fuzz target for effect files, with the blend, depth and rasterizer descriptions of their
// passes: any bytes end as techniques or as the loader's errors, never as a crash.
#include "ContentFuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  moxtrell::fuzz::StartContentEngine();
  moxtrell::fuzz::LoadContentInput(moxtrell::ContentTypes::Effect, "effects/fuzz.json", data, size);
  return 0;
}
