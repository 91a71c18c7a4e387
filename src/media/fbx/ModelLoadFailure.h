// Why a model file could not be read: the fatal stop a first load makes, and where.
#pragma once

#include "core/Log.h"

namespace moxtrell {

using ModelLoadFailure = Fault;

}  // namespace moxtrell
