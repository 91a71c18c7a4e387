// An anim as a content item: reading the frames of a JSON array, reloaded in place.
#include "media/anims/Anim.h"

#include <cfloat>
#include <cmath>

#include "content/ContentRef.h"
#include "content/ContentJson.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "js/JSJson.h"
#include "js/JSStateWrapper.h"
#include "platform/TextFile.h"

namespace moxtrell {

namespace {

// A double as a float without leaving the float range undefined: beyond it lies infinity.
float NarrowToFloat(const double& value) {
  if (value > FLT_MAX) {
    return INFINITY;
  }
  if (value < -FLT_MAX) {
    return -INFINITY;
  }
  return static_cast<float>(value);
}

}  // namespace

Anim::Anim() : Content(ContentTypes::Anim) { ContentLife::Born(this); }

Anim::~Anim() { ContentLife::Died(this); }

std::int32_t Anim::ClampToInt32(const double& value) {
  // NaN is handled first because every comparison with it is false and casting it to an integer is
  // undefined.
  if (std::isnan(value)) {
    return 0;
  }
  // For example, 3e9 gives INT32_MAX and -5e9 gives INT32_MIN, while -7.9 passes both checks and
  // truncates to -7.
  if (value >= 2147483647.0) {
    return INT32_MAX;
  }
  if (value <= -2147483648.0) {
    return INT32_MIN;
  }
  return static_cast<std::int32_t>(value);
}

const AnimFrame* Anim::frame(const int& index) const {
  // The negative check comes before the cast to size_t, where -1 would wrap to a huge index.
  if (index < 0 || index >= frame_count()) {
    return nullptr;
  }
  return &frames_[static_cast<size_t>(index)];
}

LoadResult Anim::Load(const std::string& path) {
  // Whatever stops the read keeps the frames there were.
  TextFile file;
  if (!file.Open(GameDirectory::Path(path))) {
    Log(LogSeverity::Error, "Could not open anim file '" + path + "'");
    return LoadResult::Defaults();
  }
  const std::string text = file.Read();
  JSStateWrapper* state = JSStateWrapper::Instance();
  // The scope releases the local handles made while parsing and reading the frames when Load
  // returns.
  v8::HandleScope scope(state->isolate());
  v8::Local<v8::Value> root;
  if (!ParseJson(text, "Invalid JSON for anim '" + path + "'", root)) {
    return LoadResult::Defaults();
  }
  if (!root->IsArray()) {
    Log(LogSeverity::Error, "Anim file '" + path + "' is not of an array type");
    return LoadResult::Defaults();
  }
  v8::Local<v8::Context> ctx = state->context();
  v8::Local<v8::Array> list = root.As<v8::Array>();
  std::vector<AnimFrame> frames;
  // A non-object element is logged and skipped, so later frames shift down: in [{...}, 5, {...}]
  // the third element becomes frame 1.
  for (std::uint32_t i = 0; i < list->Length(); ++i) {
    v8::Local<v8::Value> element;
    if (list->Get(ctx, i).ToLocal(&element) && IsJsonObject(element)) {
      frames.push_back(ReadFrame(element.As<v8::Object>(), i, path));
    } else {
      Log(LogSeverity::Error,
          "Frame '" + std::to_string(i) + "' of anim '" + path + "' is not of an object type");
    }
  }
  Log(LogSeverity::Info, "Frames: " + std::to_string(frames.size()));
  // The frames are replaced whole, so an empty JSON array clears the old frames and still counts
  // as loaded.
  frames_ = std::move(frames);
  loaded_ = true;
  return LoadResult::Loaded();
}

AnimFrame Anim::ReadFrame(v8::Local<v8::Object> object, const std::uint32_t& index, const std::string& path) {
  AnimFrame frame;
  frame.x = ClampToInt32(ReadNumber(object, "x", index, path));
  frame.y = ClampToInt32(ReadNumber(object, "y", index, path));
  frame.width = ClampToInt32(ReadNumber(object, "width", index, path));
  frame.height = ClampToInt32(ReadNumber(object, "height", index, path));
  // Wait is not clamped, so an out-of-range number reaches it as the infinity NarrowToFloat
  // returns.
  frame.wait = ReadNumber(object, "wait", index, path);
  return frame;
}

float Anim::ReadNumber(v8::Local<v8::Object> object, const char* key, const std::uint32_t& index,
                       const std::string& path) {
  v8::Local<v8::Value> value = JsonProperty(object, key);
  // A missing or non-numeric key costs only that field, which becomes 0; the frame is still kept.
  if (!value->IsNumber()) {
    Log(LogSeverity::Error, std::string("'") + key + "' of frame " + std::to_string(index) + " of anim '" + path +
                                "' is undefined or not a number, defaulting to 0.0");
    return 0.0f;
  }
  // A NaN fails both range checks in NarrowToFloat and comes back from the cast as a float NaN.
  return NarrowToFloat(value.As<v8::Number>()->Value());
}

}  // namespace moxtrell
