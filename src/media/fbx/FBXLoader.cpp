// Reads model files through Assimp: the first node's own mesh, as stored, turned into vertices
// and indices for a vertex buffer.
#include "media/fbx/FBXLoader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>

#include <assimp/DefaultLogger.hpp>
#include <assimp/Importer.hpp>
#include <assimp/LogStream.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <assimp/version.h>

#include "core/AllocatedMemory.h"
#include "core/GameDirectory.h"
#include "files/RegularFile.h"
#include "jobs/ParallelJobs.h"
#include "core/Log.h"
#include "core/SharedPtr.h"

namespace moxtrell {

using namespace math;

namespace {

constexpr auto Failure = &Fault::At;

constexpr const char* kTriangulate =
    "You should triangulate the mesh before using it (this is an export option in any Autodesk FBX exporter)";

// The tests' hook on lists worked out ahead of the library; null in the engine.
using ListsHook = void (*)(MeshData&);
ListsHook& SpeculatedHook() {
  static ListsHook hook = nullptr;
  return hook;
}

// Below this many corners the lists are zeroed on the loading thread: a thread costs more.
constexpr std::uint64_t kCornersSizedAside = 65536;

// One thread kept for the life of the process for the work beside an import. A thread started
// for each load first ran about a scheduler tick (4 ms) late, queued behind its parent's busy
// core; one kept waiting is woken on an idle core at once. Never destroyed: it waits on it
// until the process ends.
class AsideThread {
 public:
  static AsideThread& Shared() {
    static AsideThread* const aside = new AsideThread();
    return *aside;
  }
  // Runs job there; false, without running it, when the thread cannot be started or is still
  // running the job given before.
  bool Start(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (busy_) {
        return false;
      }
      if (!started_) {
        try {
          std::thread([this] { Serve(); }).detach();
        } catch (const std::system_error&) {
          return false;
        }
        started_ = true;
      }
      job_ = std::move(job);
      busy_ = true;
    }
    wake_.notify_one();
    return true;
  }
  // Returns once the job started last has returned.
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return !busy_; });
  }

 private:
  AsideThread() = default;
  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return static_cast<bool>(job_); });
      const std::function<void()> job = std::move(job_);
      job_ = nullptr;
      lock.unlock();
      job();
      lock.lock();
      busy_ = false;
      done_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool started_ = false;
  // From a job's start until it has returned.
  bool busy_ = false;
  // The job given and not yet taken up by the thread.
  std::function<void()> job_;
};

// Zeroing the lists of a large mesh (std::vector zeroes what it grows by) takes about as long
// as filling them: the thread aside makes them ready for the corners the check counted, while
// the library imports, and then works out the corners and their tangents from the file's own
// arrays, for the fill to keep if the library's corners turn out to be those. False when the
// mesh is too small for it or the thread cannot be started; a thread that finds no memory
// leaves the lists for the fill to size.
bool PrepareLists(const FbxFirstMesh& file_mesh, MeshData& sized) {
  if (!file_mesh.found || file_mesh.corners < kCornersSizedAside ||
      file_mesh.corners > std::numeric_limits<int>::max()) {
    return false;
  }
  const std::size_t corners = static_cast<std::size_t>(file_mesh.corners);
  return AsideThread::Shared().Start([&file_mesh, &sized, corners] {
    try {
      sized.vertices.resize(corners);
      sized.indices.resize(corners);
    } catch (const std::bad_alloc&) {
      sized = MeshData();
      return;
    }
    try {
      sized.tangents_ready = SpeculateCorners(file_mesh, sized.vertices, sized.indices);
    } catch (const std::bad_alloc&) {
      sized.tangents_ready = false;
    }
    if (sized.tangents_ready && SpeculatedHook() != nullptr) {
      SpeculatedHook()(sized);
    }
  });
}

// Whether two values hold the same bits (a NaN is the same as itself).
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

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

// The kit's import options for FBX files, as the library names them.
void SetFbxImportOptions(Assimp::Importer& importer) {
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_MATERIALS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_TEXTURES, true);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_WEIGHTS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ANIMATIONS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ALL_GEOMETRY_LAYERS, true);
}

// The whole file, read once: the reader checks these bytes and the library reads them. Only a
// regular file is read: a named pipe would block the game, /dev/zero fill its memory.
bool ReadWholeFile(const std::string& full_path, std::vector<unsigned char>& bytes, std::string& error) {
  FileKind kind = FileKind::Missing;
  if (ReadRegularFile(full_path, &bytes, &kind)) {
    return true;
  }
  if (kind == FileKind::Other) {
    error = std::string("The path names ") + kNotAFile;
  } else {
    error = std::strerror(kind == FileKind::Folder ? EISDIR : errno);
  }
  return false;
}

// The library's complaint about a UV layout it does not handle, when it is the layer the loader
// reads from the file itself: the layer is not dropped after all.
void ForgetDroppedUVLayer(const FbxFirstMesh& file_mesh) {
  if (!file_mesh.has_uv_layer) {
    return;
  }
  const FbxUVLayer& layer = file_mesh.uv;
  const std::size_t given = IsIndexed(layer) ? layer.index.size() : layer.uvs.size() / 2;
  const std::string unhandled = "ignoring vertex data channel, access type not implemented: " + layer.mapping + "," +
                                layer.reference;
  const std::string length = "length of input data unexpected for " + layer.mapping + " mapping: " +
                             std::to_string(given) + ",";
  std::vector<std::string>& errors = ImportErrors();
  errors.erase(std::remove_if(errors.begin(), errors.end(),
                              [&](const std::string& error) {
                                return error.find(unhandled) != std::string::npos ||
                                       error.find(length) != std::string::npos;
                              }),
               errors.end());
}

// "1 mesh", "2 meshes".
std::string Counted(const std::size_t& n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A node's name as the user gave it, quoted.
std::string Quoted(const aiString& name) { return "'" + std::string(name.C_Str()) + "'"; }

template <typename Item>
bool NamedIn(const aiString& name, Item* const* items, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    if (items[i] != nullptr && items[i]->mName == name) {
      return true;
    }
  }
  return false;
}

// What a node that holds no mesh is, in the words of the tools that make models: the file's own
// word for it (FBX files) or the library's cameras and lights.
std::string NodeKind(const aiScene& scene, const aiNode& node, const std::string& type) {
  if (type == "Camera" || type == "CameraSwitcher" || NamedIn(node.mName, scene.mCameras, scene.mNumCameras)) {
    return "a camera";
  }
  if (type == "Light" || NamedIn(node.mName, scene.mLights, scene.mNumLights)) {
    return "a light";
  }
  if (type == "LimbNode" || type == "Limb" || type == "Root" || type == "Skeleton") {
    return "a bone of an armature (skeleton)";
  }
  if (type == "Null" || type.empty()) {
    return node.mNumChildren > 0 ? "an empty (null) node grouping " + Counted(node.mNumChildren, "node", "nodes")
                                 : "an empty (null) node";
  }
  if (type == "Mesh") {
    return "a mesh node without geometry";
  }
  if (type == "NurbsCurve" || type == "Line") {
    return "a curve";
  }
  if (type.rfind("Nurbs", 0) == 0) {
    return "a NURBS surface (not converted to polygons)";
  }
  return "a node of the type '" + type + "'";
}

// The file's word for what the root's first node is: a mesh node's geometry when that is no
// mesh (a curve, a surface), the node's own type otherwise.
std::string FileNodeType(const FbxFirstMesh& file_mesh) {
  return file_mesh.model_type == "Mesh" && !file_mesh.other_geometry.empty() ? file_mesh.other_geometry
                                                                              : file_mesh.model_type;
}

// The meshes of the scene's nodes other than the one taken, and the nodes that hold them, in
// node order.
struct LeftOut {
  std::size_t meshes = 0;
  std::vector<std::string> nodes;
};

LeftOut LeftOutMeshes(const aiScene& scene, const aiNode* taken_node, const unsigned& taken_mesh) {
  LeftOut left;
  std::vector<const aiNode*> pending{scene.mRootNode};
  while (!pending.empty()) {
    const aiNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr) {
      continue;
    }
    std::size_t here = 0;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
      here += node == taken_node && i == taken_mesh ? 0 : 1;
    }
    if (here > 0) {
      left.meshes += here;
      left.nodes.push_back(Quoted(node->mName));
    }
    for (unsigned i = node->mNumChildren; i > 0; --i) {
      pending.push_back(node->mChildren[i - 1]);
    }
  }
  return left;
}

// "12 meshes under 11 nodes ('a', 'b', ... and 3 more)".
std::string Describe(const LeftOut& left) {
  constexpr std::size_t kNamesShown = 8;
  std::string names;
  for (std::size_t i = 0; i < left.nodes.size() && i < kNamesShown; ++i) {
    names += (i == 0 ? "" : ", ") + left.nodes[i];
  }
  if (left.nodes.size() > kNamesShown) {
    names += " and " + std::to_string(left.nodes.size() - kNamesShown) + " more";
  }
  return Counted(left.meshes, "mesh", "meshes") + " under " + Counted(left.nodes.size(), "node", "nodes") + " (" +
         names + ")";
}

// Why a mesh cannot be drawn as triangles, or empty when every polygon is one: no polygons at
// all (lines and points only), or polygons of other than three corners.
std::string PolygonFault(const aiMesh& mesh) {
  std::size_t points = 0, lines = 0, triangles = 0, larger = 0;
  for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
    const unsigned corners = mesh.mFaces[i].mNumIndices;
    (corners < 2 ? points : corners == 2 ? lines : corners == 3 ? triangles : larger) += 1;
  }
  if (triangles + larger == 0) {
    return "has no polygons (" + Counted(lines, "line", "lines") + ", " + Counted(points, "point", "points") +
           "): the engine draws triangles only";
  }
  if (points + lines + larger == 0) {
    return "";
  }
  std::string what;
  if (larger > 0) {
    what = Counted(larger, "polygon", "polygons") + " of more than three corners";
  }
  if (lines + points > 0) {
    what += (what.empty() ? "" : " and ") + Counted(lines + points, "line or point", "lines or points");
  }
  return "is not triangulated: " + Counted(triangles, "triangle", "triangles") + ", " + what;
}

}  // namespace

FBXLoader* FBXLoader::Instance() {
  static SharedPtr<FBXLoader> instance(AllocatedMemory::Construct<FBXLoader>());
  return instance.get();
}

FBXLoader::FBXLoader() = default;

FBXLoader::~FBXLoader() {
  FinishFreeing();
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
  Fault failure;
  if (!TryLoad(path, mesh, failure)) {
    Assert(failure.message, failure.context, failure.line);
  }
  return mesh;
}

bool FBXLoader::TryLoad(const std::string& path, MeshData& mesh, Fault& failure) {
  return TryLoadFile(GameDirectory::Path(path), nullptr, mesh, failure);
}

bool FBXLoader::TryLoadBytes(const std::string& full_path, std::vector<unsigned char> bytes, MeshData& mesh,
                             Fault& failure) {
  return TryLoadFile(full_path, &bytes, mesh, failure);
}

bool FBXLoader::TryLoadFile(const std::string& full_path, std::vector<unsigned char>* bytes, MeshData& mesh,
                            Fault& failure) {
  if (fbx_manager_ == nullptr) {
    Assert(kNullPointerMessage, "FBXLoader::Load::fbx_manager_", __LINE__);
  }
  mesh = MeshData();
  told_ = false;
  FbxFirstMesh file_mesh;
  bool read_as_fbx = false;
  if (!LoadScene(full_path, bytes, file_mesh, read_as_fbx, mesh, failure)) {
    mesh = MeshData();
    TellFailure(full_path, failure);
    return false;
  }
  if (fbx_scene_ == nullptr) {
    Assert(kNullPointerMessage, "FBXLoader::Load::fbx_scene_", __LINE__);
  }
  bool read = true;
  bool filled = false;
  // Tangents worked out ahead are kept only by a fill that finds its corners are theirs.
  bool tangents_ready = mesh.tangents_ready;
  mesh.tangents_ready = false;
  const aiNode* root = fbx_scene_->mRootNode;
  // The root's first child in node order: the scene's mesh list follows another order.
  const aiNode* node = root != nullptr && root->mNumChildren > 0 ? root->mChildren[0] : nullptr;
  // Why the file gives nothing to draw, in a modeller's words; the vertex buffer then refuses
  // the empty lists.
  std::string empty_reason;
  if (node == nullptr) {
    empty_reason = "'" + full_path + "' has no node under its root, so there is no mesh to draw";
  } else if (node->mNumMeshes == 0) {
    const LeftOut left = LeftOutMeshes(*fbx_scene_, nullptr, 0);
    empty_reason = "The first node under the root of '" + full_path + "', " + Quoted(node->mName) + ", is " +
                   NodeKind(*fbx_scene_, *node, read_as_fbx ? FileNodeType(file_mesh) : std::string()) +
                   " and holds no mesh; the engine draws the mesh of that node only" +
                   (left.meshes > 0 ? ", so it leaves out " + Describe(left) : std::string());
  } else if (node->mMeshes[0] >= fbx_scene_->mNumMeshes) {
    // The node's own mesh: the first, as the file's first geometry of the node gives it.
    failure = Failure("Failed importing the file to the FBX scene", "FBXLoader::Load::" + full_path, __LINE__);
    read = false;
  } else {
    const aiMesh* taken = fbx_scene_->mMeshes[node->mMeshes[0]];
    const std::string mesh_of = "The mesh of " + Quoted(node->mName) + " in '" + full_path + "' ";
    const std::string fault = PolygonFault(*taken);
    if (fault.rfind("has no polygons", 0) == 0) {
      empty_reason = mesh_of + fault;
    } else {
      read = FillMeshData(mesh.vertices, mesh.indices, 0, 0, taken, read_as_fbx ? &file_mesh : nullptr, failure,
                          &tangents_ready);
      filled = read;
      mesh.tangents_ready = read && tangents_ready;
      if (!read && failure.message == kTriangulate && !fault.empty()) {
        Tell(LogSeverity::Error, mesh_of + fault);
      }
      if (read && mesh.vertices.empty()) {
        empty_reason = mesh_of + "has no UV set (texture coordinates): unwrap it and export it with its UVs";
      }
    }
    if (read) {
      Log(LogSeverity::Info, "Vertices: " + std::to_string(mesh.vertices.size()));
    }
    if (read && !mesh.vertices.empty()) {
      const LeftOut left = LeftOutMeshes(*fbx_scene_, node, 0);
      if (left.meshes > 0) {
        Tell(LogSeverity::Warning, "'" + full_path + "' holds more meshes than the one drawn, " +
                                      Quoted(node->mName) + " (the first node's): left out are " + Describe(left));
      }
    }
  }
  if (read && !empty_reason.empty()) {
    Tell(LogSeverity::Error, empty_reason);
  }
  // The mesh lives on in the lists; a large scene should not stay until the next import. The
  // scene is the library's no more, and no other thread reads it.
  aiScene* scene = fbx_manager_->GetOrphanedScene();
  fbx_scene_ = nullptr;
  freeing_ = std::thread([scene] { delete scene; });
  // Lists made ready for a mesh that was not filled hold nothing of the file.
  if (!filled) {
    mesh = MeshData();
  }
  if (!read) {
    TellFailure(full_path, failure);
  }
  return read;
}

void FBXLoader::Tell(const LogSeverity& severity, const std::string& text) {
  Log(severity, "(FBXLoader) " + text);
  told_ = told_ || severity == LogSeverity::Error;
}

void FBXLoader::TellFailure(const std::string& full_path, const Fault& failure) {
  if (told_) {
    return;
  }
  std::string message = failure.message;
  std::replace(message.begin(), message.end(), '\n', ' ');
  Tell(LogSeverity::Error, message.find(full_path) != std::string::npos ? message
                                                                         : message + " ('" + full_path + "')");
}

void FBXLoader::FinishFreeing() {
  if (freeing_.joinable()) {
    freeing_.join();
  }
}

bool FBXLoader::LoadScene(const std::string& full_path, std::vector<unsigned char>* given, FbxFirstMesh& file_mesh,
                          bool& read_as_fbx, MeshData& sized, Fault& failure) {
  if (fbx_manager_ == nullptr) {
    Assert(kNullPointerMessage, "FBXLoader::LoadScene::fbx_manager_", __LINE__);
  }
  FinishFreeing();
  const std::string opening = "Failed importing " + full_path + " into the FBX manager!\n";
  std::vector<unsigned char> bytes;
  std::string error;
  if (given != nullptr) {
    bytes.swap(*given);
  } else if (!ReadWholeFile(full_path, bytes, error)) {
    failure = Failure(opening + error, "FBXLoader::LoadScene::" + full_path, __LINE__);
    return false;
  }

  const int version = FileVersion(bytes);
  if (version > 0) {
    Log(LogSeverity::Info, "FBX file version " + std::to_string(version / 1000) + "." +
                               std::to_string(version % 1000 / 100) + "." + std::to_string(version % 100));
    SetFbxImportOptions(*fbx_manager_);
  }

  read_as_fbx = IsReadAsFbx(full_path, bytes);
  ImportErrors().clear();
  if (read_as_fbx) {
    // The library parses nesting by recursion and allocates arrays by their declared size: a
    // file it cannot be trusted with never reaches it.
    FbxRefusal refusal;
    FbxExpandedFile expanded;
    if (!FBXStructure::Read(bytes.data(), bytes.size(), file_mesh, refusal, &expanded)) {
      Tell(LogSeverity::Error, "Refused '" + full_path + "' at byte " + std::to_string(refusal.offset) +
                                  ": " + refusal.reason);
      failure = Failure("Failed importing the file to the FBX scene", "FBXLoader::Load::" + full_path, __LINE__);
      return false;
    }
    // The very bytes that were checked (the file may be rewritten in between), with the
    // arrays the check inflated handed on inflated.
    // No post-processing: polygons, corners and their order stay as the file stores them.
    const unsigned char* given = expanded.empty() ? bytes.data() : expanded.data();
    const std::size_t given_size = expanded.empty() ? bytes.size() : expanded.size();
    const bool aside = PrepareLists(file_mesh, sized);
    // Waited for on the way out of here, whichever way that is.
    struct Joined {
      const bool& aside;
      ~Joined() {
        if (aside) {
          AsideThread::Shared().Wait();
        }
      }
    } joined{aside};
    fbx_scene_ = fbx_manager_->ReadFileFromMemory(given, given_size, 0, "fbx");
    ForgetDroppedUVLayer(file_mesh);
  } else {
    bytes = std::vector<unsigned char>();
    fbx_scene_ = fbx_manager_->ReadFile(full_path, 0);
  }
  LogImportErrors();
  if (fbx_scene_ == nullptr) {
    const std::string reason = fbx_manager_->GetErrorString();
    // A file no reader of the library recognises is one the kit would not have opened.
    if (reason.rfind("No suitable reader found", 0) == 0) {
      failure = Failure(opening + reason, "FBXLoader::LoadScene::" + full_path, __LINE__);
      return false;
    }
    if (ImportErrors().empty()) {
      Tell(LogSeverity::Error, reason);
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
    // A mesh of loose edges or points (a curve drawn in a modeller) has no polygon corners.
    if (read_as_fbx && file_mesh.found && file_mesh.corners == 0) {
      Tell(LogSeverity::Error, "The mesh of the first node under the root of '" + full_path +
                                   "' has no polygons (only edges or points): the engine draws triangles only");
    }
    failure = Failure("Failed importing the file to the FBX scene", "FBXLoader::Load::" + full_path, __LINE__);
    return false;
  }
  return true;
}

bool FBXLoader::IsReadAsFbx(const std::string& full_path, const std::vector<unsigned char>& bytes) const {
  const std::size_t slash = full_path.find_last_of('/');
  const std::size_t dot = full_path.find_last_of('.');
  std::string extension;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    extension = full_path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  if (extension == ".fbx") {
    return true;
  }
  if (!extension.empty() && fbx_manager_->IsExtensionSupported(extension.c_str())) {
    return false;
  }
  // The library looks for "fbx" in a file's first 200 bytes, in any case and past any zero
  // byte; looking further finds every file it would take.
  std::string head;
  for (std::size_t i = 0; i < bytes.size() && i < 4096; ++i) {
    if (bytes[i] != 0) {
      head += static_cast<char>(std::tolower(bytes[i]));
    }
  }
  return head.find("fbx") != std::string::npos;
}

void FBXLoader::LogImportErrors() {
  for (const std::string& error : ImportErrors()) {
    Tell(LogSeverity::Error, error);
  }
}

void FBXLoader::SetSpeculatedHook(void (*hook)(MeshData&)) { SpeculatedHook() = hook; }

bool FBXLoader::GetMeshData(std::vector<Vertex>& vertices, std::vector<int>& indices, const aiMesh* mesh,
                            const FbxFirstMesh* file_mesh, Fault& failure) {
  return FillMeshData(vertices, indices, vertices.size(), indices.size(), mesh, file_mesh, failure);
}

bool FBXLoader::FillMeshData(std::vector<Vertex>& vertices, std::vector<int>& indices, const std::size_t& vertex_base,
                             const std::size_t& index_base, const aiMesh* mesh, const FbxFirstMesh* file_mesh,
                             Fault& failure, bool* tangents_ready) {
  const bool speculated = tangents_ready != nullptr && *tangents_ready && vertex_base == 0 && index_base == 0 &&
                          vertices.size() == 3 * std::size_t{mesh->mNumFaces} &&
                          indices.size() == 3 * std::size_t{mesh->mNumFaces};
  if (tangents_ready != nullptr) {
    *tangents_ready = false;
  }
  const aiVector3D* uvs = mesh->mTextureCoords[0];
  const FbxUVLayer* layer = nullptr;
  if (file_mesh != nullptr) {
    // The file's UV layer is laid over the library's corners, which must be the file's own.
    if (!file_mesh->found || file_mesh->corners != mesh->mNumVertices) {
      failure = Failure("The mesh read by the library has " + std::to_string(mesh->mNumVertices) +
                            " corners, the first model's mesh in the file " + std::to_string(file_mesh->corners),
                        "FBXLoader::GetMeshData", __LINE__);
      return false;
    }
    // A layer without a UV in it is no UV set, as the library reads it.
    layer = file_mesh->has_uv_layer && !file_mesh->uv.uvs.empty() ? &file_mesh->uv : nullptr;
    uvs = nullptr;
  }
  // Polygons first: a quad mesh is told to be triangulated whether or not it has UVs.
  for (unsigned i = 0; i < mesh->mNumFaces; ++i) {
    if (mesh->mFaces[i].mNumIndices != 3) {
      failure = Failure(kTriangulate, "FBXLoader::GetMeshData", __LINE__);
      return false;
    }
  }
  // One UV set, the first; a mesh without one gives nothing.
  if (uvs == nullptr && layer == nullptr) {
    vertices.resize(vertex_base);
    indices.resize(index_base);
    return true;
  }
  if (layer != nullptr && !IsByPolygonVertex(*layer) && !IsByControlPoint(*layer)) {
    failure = Failure("Invalid UV mapping mode", "FBXLoader::GetMeshData", __LINE__);
    return false;
  }
  const UVLayout layout{layer != nullptr && IsIndexed(*layer), layer != nullptr && IsByControlPoint(*layer)};
  const std::size_t faces = mesh->mNumFaces;
  vertices.resize(vertex_base + 3 * faces);
  indices.resize(index_base + 3 * faces);
  // Every face fills its own three corners, so ranges of faces fill at once. Each range stops
  // at its first fault; the first range's fault is the one a walk in face order meets first.
  constexpr std::size_t kFacesPerRange = 16384;
  const std::size_t ranges = (faces + kFacesPerRange - 1) / kFacesPerRange;
  // A range's fault, if any: every failure has a message.
  std::vector<Fault> faults(ranges);
  // Whether a range met a corner other than the one worked out ahead in its place.
  std::vector<char> differs(ranges, 0);
  RunJobs(ranges, [&](std::size_t r) {
    const std::size_t end = std::min(faces, (r + 1) * kFacesPerRange);
    for (std::size_t i = r * kFacesPerRange; i < end; ++i) {
      const aiFace& face = mesh->mFaces[i];
      for (unsigned j = 0; j < 3; ++j) {
        // Without post-processing the library keeps one vertex per corner in the file's order,
        // so a vertex's number is the corner's.
        const unsigned corner = face.mIndices[j];
        if (corner >= mesh->mNumVertices) {
          faults[r] = Failure("The mesh '" + std::string(mesh->mName.C_Str()) + "' names a vertex past its " +
                                  std::to_string(mesh->mNumVertices) + " vertices",
                              "FBXLoader::GetMeshData", __LINE__);
          return;
        }
        const aiVector3D& p = mesh->mVertices[corner];
        Vertex vertex{};
        vertex.position = XMFLOAT4(p.x, -p.z, -p.y, 1.0f);
        vertex.colour = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
        if (layer != nullptr) {
          if (!FileUV(*layer, layout, corner, vertex.tex_coords, faults[r])) {
            return;
          }
        } else {
          vertex.tex_coords = XMFLOAT2(uvs[corner].x, -uvs[corner].y);
        }
        if (mesh->mNormals != nullptr) {
          const aiVector3D& n = mesh->mNormals[corner];
          // Normals turn as the positions do; the sign of y taken from z as the file gives it
          // would point them away from their faces.
          vertex.normal = XMFLOAT3(n.x, -n.z, -n.y);
        }
        const std::size_t at = 3 * i + j;
        if (speculated) {
          // What the tangents read of the corner, bit for bit.
          const Vertex& ahead = vertices[at];
          if (SameBits(ahead.position, vertex.position) && SameBits(ahead.tex_coords, vertex.tex_coords)) {
            vertex.tangent = ahead.tangent;
            vertex.bitangent = ahead.bitangent;
          } else {
            differs[r] = 1;
          }
        }
        vertices[vertex_base + at] = vertex;
        indices[index_base + at] = static_cast<int>(vertex_base + at);
      }
    }
  });
  for (std::size_t r = 0; r < ranges; ++r) {
    if (!faults[r].message.empty()) {
      failure = faults[r];
      return false;
    }
  }
  if (!speculated) {
    return true;
  }
  if (std::find(differs.begin(), differs.end(), 1) == differs.end()) {
    *tangents_ready = true;
    return true;
  }
  // The corners are not those the tangents were worked out from: none of those is kept.
  RunJobs(ranges, [&](std::size_t r) {
    const std::size_t end = std::min(vertices.size(), (r + 1) * 3 * kFacesPerRange);
    for (std::size_t at = r * 3 * kFacesPerRange; at < end; ++at) {
      vertices[at].tangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
      vertices[at].bitangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
    }
  });
  return true;
}

int FBXLoader::FileVersion(const std::vector<unsigned char>& bytes) {
  const std::size_t size = std::min<std::size_t>(bytes.size(), 4096);
  if (FBXStructure::IsBinary(bytes.data(), bytes.size())) {
    if (bytes.size() < 27) {
      return 0;
    }
    const unsigned char* version = bytes.data() + 23;
    return static_cast<int>(version[0] | version[1] << 8 | version[2] << 16 | static_cast<unsigned>(version[3]) << 24);
  }
  const std::string text(reinterpret_cast<const char*>(bytes.data()), size);
  const std::size_t key = text.find("FBXVersion:");
  if (key == std::string::npos) {
    return 0;
  }
  return std::atoi(text.c_str() + key + 11);
}

}  // namespace moxtrell
