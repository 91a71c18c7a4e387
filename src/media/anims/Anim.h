// An anim as a content item: the frames of a sprite animation, read from a JSON array and
// replaced in place by a hot reload.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <v8.h>

#include "content/Content.h"
#include "media/anims/AnimFrame.h"

namespace moxtrell {

class Anim : public Content {
 public:
  Anim();
  ~Anim() override;

  // A file that cannot be read, is no JSON or no array leaves the frames as they were (none on
  // a first load).
  LoadResult Load(const std::string& path) override;

  // Null when the index is outside the frames.
  const AnimFrame* frame(const int& index) const;
  int frame_count() const { return static_cast<int>(frames_.size()); }
  const bool& loaded() const { return loaded_; }

  // Truncation toward zero, with NaN as 0 and what lies beyond an int32 as its nearest end.
  static std::int32_t ClampToInt32(const double& value);

 private:
  AnimFrame ReadFrame(v8::Local<v8::Object> object, const std::uint32_t& index, const std::string& path);
  float ReadNumber(v8::Local<v8::Object> object, const char* key, const std::uint32_t& index,
                   const std::string& path);

  std::vector<AnimFrame> frames_;
  // Set once a file was read as an array.
  bool loaded_ = false;
};

}  // namespace moxtrell
