// A vantle: a JSON list of content items loaded together and unloaded with it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <v8.h>

#include "content/Content.h"

namespace moxtrell {

class Vantle : public Content {
 public:
  Vantle();
  ~Vantle() override;
  LoadResult Load(const std::string& path) override;

 private:
  void LoadItem(v8::Local<v8::Object> item, const uint32_t& index, const std::string& path);

  std::map<int, std::vector<std::string>> items_;
};

}  // namespace moxtrell
