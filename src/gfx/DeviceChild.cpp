// Device children and their hold on the shared core.
#include "gfx/DeviceChild.h"

#include "gfx/DeviceCore.h"

namespace moxtrell::gfx {

DeviceChild::DeviceChild(DeviceCore* core) : core_(core), serial_(core->NextSerial()) { core_->AddRef(); }

DeviceChild::~DeviceChild() { core_->Release(); }

bool DeviceChild::gl() const { return core_->alive(); }

}  // namespace moxtrell::gfx
