// The sound system: sounds played on named channel groups.
#pragma once

#include "js/JSObject.h"

namespace moxtrell {

class SoundSystem : public JSObject {
 public:
  static SoundSystem* Instance();
  void Update();
};

}  // namespace moxtrell
