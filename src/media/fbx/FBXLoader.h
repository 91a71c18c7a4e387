// Reads model files through Assimp: the first node's own mesh, as stored, turned into vertices
// and indices for a vertex buffer.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "media/fbx/FBXCorners.h"
#include "media/fbx/FBXStructure.h"
#include "media/mesh/MeshData.h"
#include "media/mesh/Vertex.h"

struct aiMesh;
struct aiScene;

namespace Assimp {
class Importer;
}

namespace moxtrell {

class FBXLoader {
 public:
  static FBXLoader* Instance();
  FBXLoader();
  FBXLoader(const FBXLoader&) = delete;
  FBXLoader& operator=(const FBXLoader&) = delete;
  ~FBXLoader();

  // Once, at start-up.
  void Initialise();
  // Path relative to the game directory; a file that cannot be read as a mesh is fatal. The
  // result is empty when the file's first node has no mesh or the mesh has no UV set.
  MeshData Load(const std::string& path);
  // The same without stopping: false with the reason when the file cannot be read.
  bool TryLoad(const std::string& path, MeshData& mesh, Fault& failure);
  // The same for a file's bytes read already, full_path being the file they are taken for: the
  // whole load but the reading, which the fuzzer runs on bytes of its own.
  bool TryLoadBytes(const std::string& full_path, std::vector<unsigned char> bytes, MeshData& mesh,
                    Fault& failure);

  // Appends one vertex per corner of every triangle of the mesh and the indices 0 to 3n - 1
  // after what the lists hold; false at the first polygon that is not a triangle. The texture
  // coordinates come from the file's own first UV layer of the mesh when it is given (FBX
  // files: the library drops the layouts it does not handle), else from the library's first
  // UV set (the other formats it reads).
  static bool GetMeshData(std::vector<Vertex>& vertices, std::vector<int>& indices, const aiMesh* mesh,
                          const FbxFirstMesh* file_mesh, Fault& failure);
  // For tests: called (on another thread) with the lists worked out ahead of the library for a
  // large mesh, before the fill compares them with the library's corners; null for none.
  static void SetSpeculatedHook(void (*hook)(MeshData&));
  // The file's FBX version as the header gives it (7400 for 7.4.0); 0 for any other format.
  static int FileVersion(const std::vector<unsigned char>& bytes);

 private:
  // Imports the file into fbx_scene_. An FBX file is read by our own reader first, which
  // refuses what the library cannot be trusted with and gives the first mesh's UV layer; the
  // library then reads the same bytes.
  // The lists of sized are made ready for the corners the check counted while the library
  // imports, when there are enough of them to be worth a thread, and that thread works out the
  // corners and their tangents from the file's own arrays into them (tangents_ready).
  // The file is read here unless its bytes are given (they are taken).
  bool LoadScene(const std::string& full_path, std::vector<unsigned char>* given, FbxFirstMesh& file_mesh,
                 bool& read_as_fbx, MeshData& sized, Fault& failure);
  // TryLoad's work, on the bytes given or, without them, on the file's.
  bool TryLoadFile(const std::string& full_path, std::vector<unsigned char>* bytes, MeshData& mesh,
                   Fault& failure);
  // GetMeshData's work, into the lists from vertex_base and index_base on: they are resized to
  // hold the mesh's corners from there, which costs nothing when they come sized already.
  // With tangents_ready set on the way in, the lists hold the corners and tangents worked out
  // ahead from the file (from 0, sized to the mesh's corners): each corner is compared with the
  // library's as it is filled, and the tangents are kept (tangents_ready stays set) only when
  // every one agrees bit for bit; otherwise none of them is.
  static bool FillMeshData(std::vector<Vertex>& vertices, std::vector<int>& indices, const std::size_t& vertex_base,
                           const std::size_t& index_base, const aiMesh* mesh, const FbxFirstMesh* file_mesh,
                           Fault& failure, bool* tangents_ready = nullptr);
  // Whether the library would read the file as FBX: by its extension, or for an extension it
  // does not know, by "fbx" near the start of the file, as the library itself tells formats apart.
  bool IsReadAsFbx(const std::string& full_path, const std::vector<unsigned char>& bytes) const;
  // The library's own account of what it could not read in the last import, as error lines.
  void LogImportErrors();
  // A line of the loader's own; an error marks the load as told why it fails.
  void Tell(const LogSeverity& severity, const std::string& text);
  // The failure's message as the loader's line, unless the load has told its reason already.
  void TellFailure(const std::string& full_path, const Fault& failure);
  bool told_ = false;

  // The library's importer stands where the kit's manager stood: it owns every scene it reads.
  std::unique_ptr<Assimp::Importer> fbx_manager_;
  // The scene of the import in progress, owned by the importer; freed once its mesh is read.
  const aiScene* fbx_scene_ = nullptr;
  // Frees the last imported scene while the mesh goes on to its vertex buffer; waited for
  // before the next import and at the end.
  std::thread freeing_;
  void FinishFreeing();
};

}  // namespace moxtrell
