// Fuzz target for the whole model load: the FBX structure check, then the model library's import
// of what it lets through (from memory, with the loader's own options), then the mesh filled as
// the engine fills it. A file the check passes and the library cannot read must fail cleanly;
// anything else (a crash, a stack overflow, a sanitizer report, an allocation past the malloc
// limit scripts/fuzz.sh sets) is a finding. The load runs on a thread with a small stack, so that
// recursion the check should have stopped overflows it long before the engine's own stack.
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "media/fbx/FBXLoader.h"

namespace {

// The deepest model tree the check lets through (1000 levels) takes the library about 1.2 MB:
// a stack of 2 MB, a quarter of the main thread's, fits everything the check allows and
// overflows at about 5,500 nested ASCII scopes.
constexpr std::size_t kLoadStack = 2 * 1024 * 1024;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

moxtrell::FBXLoader& Loader() {
  static moxtrell::FBXLoader* const loader = [] {
    moxtrell::FBXLoader* made = moxtrell::FBXLoader::Instance();
    made->Initialise();
    return made;
  }();
  return *loader;
}

struct Input {
  const std::uint8_t* data;
  std::size_t size;
};

void* Load(void* argument) {
  const Input& input = *static_cast<const Input*>(argument);
  moxtrell::MeshData mesh;
  moxtrell::Fault failure;
  // Exactly the input's size, so that the address sanitizer sees a read past it in our code.
  std::vector<unsigned char> bytes(input.data, input.data + input.size);
  if (!Loader().TryLoadBytes("/fuzz/model.fbx", std::move(bytes), mesh, failure)) {
    Require(!failure.message.empty() && !failure.context.empty(), "a failed load says why and where");
    Require(mesh.vertices.empty() && mesh.indices.empty(), "nothing kept of a failed load");
    return nullptr;
  }
  Require(mesh.vertices.size() == mesh.indices.size() && mesh.vertices.size() % 3 == 0,
          "one vertex for each corner of whole triangles");
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    Require(mesh.indices[i] == static_cast<int>(i), "the corners in order");
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Loader();
  Input input{data, size};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kLoadStack);
  pthread_t thread;
  Require(pthread_create(&thread, &attributes, Load, &input) == 0, "a thread for the load");
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return 0;
}
