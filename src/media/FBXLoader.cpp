// Reads model files through Assimp: the first node's own mesh, as stored, turned into vertices
// and indices for a vertex buffer.
#include "media/FBXLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <assimp/DefaultLogger.hpp>
#include <assimp/Importer.hpp>
#include <assimp/LogStream.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <assimp/version.h>

#include "core/AllocatedMemory.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"

namespace moxtrell {

using namespace math;

namespace {

constexpr const char* kTriangulate =
    "You should triangulate the mesh before using it (this is an export option in any Autodesk FBX exporter)";

// What the library reports it could not read during an import. It says so only in its log,
// and goes on with whatever it could read.
std::vector<std::string>& ImportErrors() {
  static auto* errors = new std::vector<std::string>();
  return *errors;
}

class ImportErrorStream : public Assimp::LogStream {
 public:
  void write(const char* message) override {
    std::string text = message;
    // "Error, T0: what happened\n"
    const std::size_t start = text.find(": ");
    text = start == std::string::npos ? text : text.substr(start + 2);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
      text.pop_back();
    }
    // Every file without materials gets one; the engine reads no materials anyway.
    if (text.find("no material assigned") != std::string::npos) {
      return;
    }
    ImportErrors().push_back(text);
  }
};

ModelLoadFailure Failure(const std::string& message, const std::string& context, const int& line) {
  ModelLoadFailure failure;
  failure.message = message;
  failure.context = context;
  failure.line = line;
  return failure;
}

// The kit's import options for FBX files, as the library names them.
void SetFbxImportOptions(Assimp::Importer& importer) {
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_MATERIALS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_TEXTURES, true);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_WEIGHTS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ANIMATIONS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ALL_GEOMETRY_LAYERS, true);
}

}  // namespace

FBXLoader* FBXLoader::Instance() {
  static SharedPtr<FBXLoader> instance(AllocatedMemory::Construct<FBXLoader>());
  return instance.get();
}

FBXLoader::FBXLoader() = default;

FBXLoader::~FBXLoader() {
  fbx_scene_ = nullptr;
  if (fbx_manager_ != nullptr) {
    fbx_manager_.reset();
    Assimp::DefaultLogger::kill();
  }
}

void FBXLoader::Initialise() {
  fbx_manager_ = std::make_unique<Assimp::Importer>();
  if (fbx_manager_ == nullptr) {
    Assert(kNullPointerMessage, "FBXLoader::Initialise::fbx_manager_", __LINE__);
  }
  Log(LogSeverity::Info, "FBX SDK version Assimp " + std::to_string(aiGetVersionMajor()) + "." +
                             std::to_string(aiGetVersionMinor()) + "." + std::to_string(aiGetVersionPatch()));
  // Only errors reach the engine, and only through ImportErrors.
  Assimp::DefaultLogger::create("", Assimp::Logger::NORMAL, 0);
  Assimp::DefaultLogger::get()->attachStream(new ImportErrorStream(), Assimp::Logger::Err);
  // The file's nodes as stored: no helper nodes for pivots, which would take the root's first
  // child's place.
  fbx_manager_->SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  Log(LogSeverity::Success, "Succesfully initialised the FBX loader");
}

MeshData FBXLoader::Load(const std::string& path) {
  MeshData mesh;
  ModelLoadFailure failure;
  if (!TryLoad(path, mesh, failure)) {
    Assert(failure.message, failure.context, failure.line);
  }
  return mesh;
}

bool FBXLoader::TryLoad(const std::string& path, MeshData& mesh, ModelLoadFailure& failure) {
  if (fbx_manager_ == nullptr) {
    Assert(kNullPointerMessage, "FBXLoader::Load::fbx_manager_", __LINE__);
  }
  mesh = MeshData();
  const std::string full_path = GameDirectory::Path(path);
  if (!LoadScene(full_path, failure)) {
    return false;
  }
  if (fbx_scene_ == nullptr) {
    Assert(kNullPointerMessage, "FBXLoader::Load::fbx_scene_", __LINE__);
  }
  bool read = true;
  const aiNode* root = fbx_scene_->mRootNode;
  // The root's first child in node order: the scene's mesh list follows another order.
  const aiNode* node = root != nullptr && root->mNumChildren > 0 ? root->mChildren[0] : nullptr;
  if (node != nullptr && node->mNumMeshes > 0) {
    // The library splits a mesh with several materials into one mesh per material; together
    // they are the node's own mesh.
    for (unsigned i = 0; i < node->mNumMeshes && read; ++i) {
      if (node->mMeshes[i] >= fbx_scene_->mNumMeshes) {
        failure = Failure("Failed importing the file to the FBX scene", "FBXLoader::Load::" + full_path, __LINE__);
        read = false;
        break;
      }
      read = GetMeshData(mesh.vertices, mesh.indices, fbx_scene_->mMeshes[node->mMeshes[i]], failure);
    }
    if (read) {
      Log(LogSeverity::Info, "Vertices: " + std::to_string(mesh.vertices.size()));
    }
  }
  // The mesh lives on in the lists; a large scene should not stay until the next import.
  fbx_manager_->FreeScene();
  fbx_scene_ = nullptr;
  if (!read) {
    mesh = MeshData();
  }
  return read;
}

bool FBXLoader::LoadScene(const std::string& full_path, ModelLoadFailure& failure) {
  if (fbx_manager_ == nullptr) {
    Assert(kNullPointerMessage, "FBXLoader::LoadScene::fbx_manager_", __LINE__);
  }
  const std::string opening = "Failed importing " + full_path + " into the FBX manager!\n";
  std::FILE* file = std::fopen(full_path.c_str(), "rb");
  if (file == nullptr) {
    failure = Failure(opening + std::strerror(errno), "FBXLoader::LoadScene::" + full_path, __LINE__);
    return false;
  }
  std::fclose(file);

  const int version = FileVersion(full_path);
  if (version > 0) {
    Log(LogSeverity::Info, "FBX file version " + std::to_string(version / 1000) + "." +
                               std::to_string(version % 1000 / 100) + "." + std::to_string(version % 100));
    SetFbxImportOptions(*fbx_manager_);
  }

  ImportErrors().clear();
  // No post-processing: polygons, corners and their order stay as the file stores them.
  fbx_scene_ = fbx_manager_->ReadFile(full_path, 0);
  LogImportErrors();
  if (fbx_scene_ == nullptr) {
    const std::string reason = fbx_manager_->GetErrorString();
    // A file no reader of the library recognises is one the kit would not have opened.
    if (reason.rfind("No suitable reader found", 0) == 0) {
      failure = Failure(opening + reason, "FBXLoader::LoadScene::" + full_path, __LINE__);
      return false;
    }
    if (ImportErrors().empty()) {
      Log(LogSeverity::Error, "(FBXLoader) " + reason);
    }
    failure = Failure("Failed importing the file to the FBX scene", "FBXLoader::Load::" + full_path, __LINE__);
    return false;
  }
  // A part the library could not read (a polygon or UV naming a point past the end of its
  // array, a broken object) is left out of the scene rather than failing the import: a file
  // with such a part is refused.
  if ((fbx_scene_->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 && !ImportErrors().empty()) {
    fbx_manager_->FreeScene();
    fbx_scene_ = nullptr;
    failure = Failure("Failed importing the file to the FBX scene", "FBXLoader::Load::" + full_path, __LINE__);
    return false;
  }
  return true;
}

void FBXLoader::LogImportErrors() {
  for (const std::string& error : ImportErrors()) {
    Log(LogSeverity::Error, "(FBXLoader) " + error);
  }
}

bool FBXLoader::GetMeshData(std::vector<Vertex>& vertices, std::vector<int>& indices, const aiMesh* mesh,
                            ModelLoadFailure& failure) {
  // One UV set, the first; a mesh without one gives nothing.
  const aiVector3D* uvs = mesh->mTextureCoords[0];
  if (uvs == nullptr) {
    return true;
  }
  const std::size_t base = vertices.size();
  vertices.reserve(base + std::size_t{3} * mesh->mNumFaces);
  indices.reserve(indices.size() + std::size_t{3} * mesh->mNumFaces);
  for (unsigned i = 0; i < mesh->mNumFaces; ++i) {
    const aiFace& face = mesh->mFaces[i];
    if (face.mNumIndices != 3) {
      failure = Failure(kTriangulate, "FBXLoader::GetMeshData", __LINE__);
      return false;
    }
    for (unsigned j = 0; j < 3; ++j) {
      const unsigned corner = face.mIndices[j];
      if (corner >= mesh->mNumVertices) {
        failure = Failure("The mesh '" + std::string(mesh->mName.C_Str()) + "' names a vertex past its " +
                              std::to_string(mesh->mNumVertices) + " vertices",
                          "FBXLoader::GetMeshData", __LINE__);
        return false;
      }
      const aiVector3D& p = mesh->mVertices[corner];
      Vertex vertex{};
      vertex.position = XMFLOAT4(p.x, -p.z, -p.y, 1.0f);
      vertex.colour = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
      vertex.tex_coords = XMFLOAT2(uvs[corner].x, -uvs[corner].y);
      if (mesh->mNormals != nullptr) {
        const aiVector3D& n = mesh->mNormals[corner];
        // Normals turn as the positions do; the sign of y taken from z as the file gives it
        // would point them away from their faces.
        vertex.normal = XMFLOAT3(n.x, -n.z, -n.y);
      }
      vertices.push_back(vertex);
      indices.push_back(static_cast<int>(vertices.size() - 1));
    }
  }
  return true;
}

int FBXLoader::FileVersion(const std::string& full_path) {
  std::FILE* file = std::fopen(full_path.c_str(), "rb");
  if (file == nullptr) {
    return 0;
  }
  char head[4096];
  const std::size_t size = std::fread(head, 1, sizeof(head), file);
  std::fclose(file);
  static const char kBinary[] = "Kaydara FBX Binary  ";
  if (size >= 27 && std::memcmp(head, kBinary, sizeof(kBinary) - 1) == 0) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(head + 23);
    return static_cast<int>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned>(bytes[3]) << 24);
  }
  const std::string text(head, size);
  const std::size_t key = text.find("FBXVersion:");
  if (key == std::string::npos) {
    return 0;
  }
  return std::atoi(text.c_str() + key + 11);
}

}  // namespace moxtrell
