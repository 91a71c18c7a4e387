// The engine's math: row-vector vectors, matrices, quaternions and bounding boxes, under the names the engine code uses.
#pragma once

#include "math/Vector.h"
#include "math/Matrix.h"
#include "math/Quaternion.h"
#include "math/Collision.h"
